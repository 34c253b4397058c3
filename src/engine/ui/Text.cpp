/*
 * Lays out text as raster pieces and draws them in the node's rectangle. Draw works out the raster
 * size in pixels and calls Layout only when the cache key or that size changes; Layout fills the
 * pieces and block sizes that Draw and PreferredSize then read. Plain text becomes one piece
 * wrapped by the font library, while text with sprite tags is tokenised and broken into lines
 * here. Pieces are in raster pixels with y down, and Draw scales them back to local units with y
 * up.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "utils/Log.h"

namespace engine::ui {

using detail::NodeRect;
using detail::Desaturate;

void Text::Awake() { RectTransform::On(GetNode()); }

namespace {
struct Token {
    enum Kind { Word, Space, Break, Picture } kind;
    std::string text;
    SpritePtr sprite;
};

// The value runs to the matching quote, or to a space or '>' when unquoted. A missing key gives an
// empty string, and an unclosed quote takes the rest of the tag.
std::string Attribute(const std::string& tag, const std::string& key) {
    const auto at = tag.find(key + "=");
    if (at == std::string::npos) return {};
    std::size_t i = at + key.size() + 1;
    if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
        const char q = tag[i];
        const auto end = tag.find(q, i + 1);
        return end == std::string::npos ? tag.substr(i + 1) : tag.substr(i + 1, end - i - 1);
    }
    std::size_t end = i;
    while (end < tag.size() && tag[end] != ' ' && tag[end] != '>') ++end;
    return tag.substr(i, end - i);
}

std::vector<Token> Tokenize(const std::string& s, const std::string& atlas, bool* hasPictures) {
    std::vector<Token> out;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) out.push_back({Token::Word, word, nullptr});
        word.clear();
    };
    for (std::size_t i = 0; i < s.size();) {
        // An unclosed tag falls through and is kept as ordinary text.
        if (s.compare(i, 7, "<sprite") == 0) {
            const auto end = s.find('>', i);
            if (end != std::string::npos) {
                flush();
                const std::string tag = s.substr(i, end - i + 1);
                std::string a = Attribute(tag, "atlas");
                if (a.empty()) a = atlas;
                SpritePtr sp = Resources::Instance().Load(a, Attribute(tag, "name"));
                // Even a missing picture sets hasPictures, or the plain path would draw the raw
                // tag as text.
                if (sp) out.push_back({Token::Picture, {}, sp});
                else Mahjong::Log::Error("text picture not found: " + tag);
                *hasPictures = true;
                i = end + 1;
                continue;
            }
        }
        const char ch = s[i];
        if (ch == '\n') {
            flush();
            out.push_back({Token::Break, {}, nullptr});
        } else if (ch == ' ') {
            flush();
            out.push_back({Token::Space, " ", nullptr});
        } else {
            // The bytes of a UTF-8 character stay together, since neither a space nor a newline
            // occurs inside one.
            word += ch;
        }
        ++i;
    }
    flush();
    return out;
}
}  // namespace

void Text::Layout(DrawContext& ctx, int px, int wrapPx) const {
    pieces_.clear();
    block_w_ = block_h_ = 0;
    auto font = Resources::Instance().LoadFont(font_, px);
    if (!font) return;
    RenderBackend& r = ctx.Backend();
    // Design pixels to raster pixels, at least 1: width 2 on size 48 at 24 pixels gives 1. Draw
    // repeats this sum to place the outline, so the two must agree.
    const int outlinePx = outlineWidth > 0 ? std::max(1, int(std::lround(outlineWidth * float(px) / size_))) : 0;
    const TextAlign align = hAlign == HAlign::Left ? TextAlign::Left : hAlign == HAlign::Right ? TextAlign::Right
                                                                                                 : TextAlign::Center;
    bool pictures = false;
    auto tokens = Tokenize(text_, atlas_, &pictures);
    if (!pictures) {
        // Plain text: one raster, wrapped and lined up by the font library.
        Piece p;
        p.texture = r.RenderText(*font, text_, wrapPx, align);
        if (!p.texture) return;
        if (outlinePx > 0) p.outline = r.RenderTextOutline(*font, text_, wrapPx, align, outlinePx);
        p.w = float(p.texture->Width());
        p.h = float(p.texture->Height());
        block_w_ = p.w;
        block_h_ = p.h;
        // A wrapped raster is as wide as the wrap: the text's own width is measured.
        content_w_ = 0;
        std::size_t from = 0;
        // from may equal the size, when the text ends in a newline; substr then gives an empty
        // last line.
        while (from <= text_.size()) {
            const auto nl = text_.find('\n', from);
            const std::string line = text_.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
            content_w_ = std::max(content_w_, float(r.MeasureText(*font, line)));
            if (nl == std::string::npos) break;
            from = nl + 1;
        }
        // A line longer than the wrap was broken by the raster, so it counts as the wrap width.
        if (wrapPx > 0) content_w_ = std::min(content_w_, float(wrapPx));
        pieces_.push_back(std::move(p));
        return;
    }
    // With pictures: words and pictures laid out in lines here, each line's runs of words
    // rasterised together.
    const float lineH = float(font->LineHeight());
    const float spaceW = float(r.MeasureText(*font, " "));
    struct Item {
        std::string text;  // a run of words (with their spaces)
        SpritePtr sprite;
        float w;
    };
    std::vector<std::vector<Item>> lines(1);
    float lineW = 0;
    auto widthOf = [&](const Token& t) {
        if (t.kind == Token::Picture) {
            // Scaled to the font size in height, keeping its shape: a 64 by 32 picture at 24
            // pixels is 48 wide.
            const float k = t.sprite->rect.h > 0 ? float(px) / t.sprite->rect.h : 1;
            return t.sprite->rect.w * k;
        }
        if (t.kind == Token::Space) return spaceW;
        return float(r.MeasureText(*font, t.text));
    };
    for (const Token& t : tokens) {
        if (t.kind == Token::Break) {
            lines.emplace_back();
            lineW = 0;
            continue;
        }
        const float w = widthOf(t);
        // With a wrap of 100 and 80 used, a word of 30 starts a new line. A word too wide for an
        // empty line stays on it, since lineW is 0 there.
        if (t.kind != Token::Space && wrapPx > 0 && lineW > 0 && lineW + w > float(wrapPx)) {
            // Trailing spaces stay on the line they end.
            lines.emplace_back();
            lineW = 0;
        }
        // Spaces right after a newline are dropped, but those that open the text are kept.
        if (t.kind == Token::Space && lineW == 0 && lines.size() > 1) continue;
        auto& line = lines.back();
        if (t.kind == Token::Picture) {
            line.push_back({{}, t.sprite, w});
        } else if (!line.empty() && !line.back().sprite) {
            // Joined to the run before it so that both are one raster; the sprite test keeps words
            // from joining a picture.
            line.back().text += t.text;
            line.back().w += w;
        } else {
            line.push_back({t.text, nullptr, w});
        }
        lineW += w;
    }
    float y = 0;
    // The widest line must be known first, as the next loop aligns each line within it.
    for (auto& line : lines) {
        float total = 0;
        for (auto& it : line) total += it.w;
        block_w_ = std::max(block_w_, total);
    }
    for (auto& line : lines) {
        float total = 0;
        for (auto& it : line) total += it.w;
        float x = hAlign == HAlign::Left ? 0 : hAlign == HAlign::Right ? block_w_ - total : (block_w_ - total) / 2;
        for (auto& it : line) {
            Piece p;
            if (it.sprite) {
                p.sprite = it.sprite;
                p.x = x;
                p.y = y + (lineH - float(px)) / 2;
                p.w = it.w;
                p.h = float(px);
            } else {
                p.texture = r.RenderText(*font, it.text, 0, TextAlign::Left);
                if (!p.texture) {
                    x += it.w;
                    continue;
                }
                if (outlinePx > 0) p.outline = r.RenderTextOutline(*font, it.text, 0, TextAlign::Left, outlinePx);
                p.x = x;
                p.y = y;
                p.w = float(p.texture->Width());
                p.h = float(p.texture->Height());
            }
            pieces_.push_back(std::move(p));
            x += it.w;
        }
        y += lineH;
    }
    block_h_ = y;
    content_w_ = block_w_;
}

// Before the first layout the width is 0 and the height one font size. Text set since the last
// Draw is not counted until the next one.
Vec2 Text::PreferredSize() const {
    // Measured from the last layout (in raster pixels) scaled back to units.
    if (cache_px_ <= 0) return {0, size_};
    const float k = size_ / float(cache_px_);
    return {content_w_ * k, block_h_ * k};
}

void Text::Draw(DrawContext& ctx, const Affine& world, Color tint) const {
    Color c = tint * color;
    if (grey_) c = Desaturate(c);
    if (text_.empty() || c.a <= 0.001f || size_ <= 0) return;
    const float scale = ctx.LocalPixelScale(world);
    const int px = int(std::lround(size_ * scale));
    if (px < 1) return;
    const Rect rect = NodeRect(GetNode());
    const int wrapPx = wrap && rect.w > 0 ? int(std::lround(rect.w * scale)) : 0;
    // The key holds what changes the rasters or line positions. Colours, shadow and vertical
    // alignment are applied while drawing, so changing them keeps the cache.
    std::string key = text_ + '\x1f' + font_ + '\x1f' + std::to_string(wrapPx) + '\x1f' + std::to_string(int(hAlign)) +
                      '\x1f' + std::to_string(outlineWidth) + '\x1f' + atlas_;
    if (cache_key_ != key || cache_px_ != px) {
        Layout(ctx, px, wrapPx);
        cache_key_ = std::move(key);
        cache_px_ = px;
    }
    if (pieces_.empty()) return;
    // Size 48 drawn at 24 pixels gives 2.
    const float k = size_ / float(px);  // local units per raster pixel
    const float bw = block_w_ * k, bh = block_h_ * k;
    const float left = hAlign == HAlign::Left ? rect.x : hAlign == HAlign::Right ? rect.x + rect.w - bw
                                                                                  : rect.x + (rect.w - bw) / 2;
    // The y of the block's upper edge: a block 40 high, in the middle of a rectangle from -50 to
    // 50, starts at 20.
    const float top = vAlign == VAlign::Top ? rect.y + rect.h : vAlign == VAlign::Bottom ? rect.y + bh
                                                                                         : rect.y + (rect.h + bh) / 2;
    const int outlinePx = outlineWidth > 0 ? std::max(1, int(std::lround(outlineWidth * float(px) / size_))) : 0;
    // grow widens a piece on all four sides by the outline's margin, so the larger outline raster
    // stays centred on its glyphs.
    auto place = [&](const Piece& p, float dx, float dy, float grow) {
        return Rect{left + (p.x - grow) * k + dx, top - (p.y + p.h + grow) * k + dy, (p.w + 2 * grow) * k,
                    (p.h + 2 * grow) * k};
    };
    const Color oc{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * c.a};
    const Color sc{shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * c.a};
    const bool shadow = shadowOffset.x != 0 || shadowOffset.y != 0;
    // All shadows and outlines go down before the glyphs, so one piece's outline can't cover its
    // neighbour's letters.
    for (const Piece& p : pieces_) {
        if (p.sprite) continue;
        if (shadow) {
            // The shadow takes the outline's shape when there is one, so it is as wide as the
            // outlined text.
            Texture* t = p.outline ? p.outline.get() : p.texture.get();
            const float g = p.outline ? float(outlinePx) : 0;
            const float tw = float(t->Width()), th = float(t->Height());
            ctx.DrawQuad(t, {0, 0, tw, th}, place(p, shadowOffset.x, shadowOffset.y, g), world, sc);
        }
        if (p.outline) {
            const float tw = float(p.outline->Width()), th = float(p.outline->Height());
            ctx.DrawQuad(p.outline.get(), {0, 0, tw, th}, place(p, 0, 0, float(outlinePx)), world, oc);
        }
    }
    for (const Piece& p : pieces_) {
        if (p.sprite) {
            if (!p.sprite->texture) continue;
            // A tint can't remove colour from a picture, so grey uses another texture.
            auto tex = grey_ ? GreyTexture(p.sprite->texture) : p.sprite->texture;
            const Color pc{1, 1, 1, c.a};
            ctx.DrawQuad(tex.get(), p.sprite->rect, place(p, 0, 0, 0), world, tint * pc);
            continue;
        }
        ctx.DrawQuad(p.texture.get(), {0, 0, float(p.texture->Width()), float(p.texture->Height())}, place(p, 0, 0, 0),
                     world, c);
    }
}

}  // namespace engine::ui
