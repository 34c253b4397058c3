#include "engine/ui/Widgets.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "utils/Log.h"

namespace engine::ui {

namespace {
constexpr float kPi = 3.14159265358979f;

bool UnderCanvas(const Node* n) {
    for (const Node* p = n; p; p = p->Parent())
        if (p->EnabledCanvas()) return true;
    return false;
}

Rect NodeRect(const Node* n) {
    if (auto* rt = n->Get<RectTransform>()) return rt->LocalRect();
    return {-50, -50, 100, 100};
}

// A touchable widget needs a rectangle and a collider covering it (kept in step by the
// rect transform afterwards); one the template already gave is left alone.
void EnsureRectAndCollider(Node* n) {
    RectTransform::On(n);
    if (!n->Get<BoxCollider>()) {
        auto* box = n->AddBehaviour<BoxCollider>();
        const Rect r = NodeRect(n);
        box->SetSize({r.w, r.h});
        box->SetOffset(r.Center());
    }
}

Color Desaturate(Color c) {
    const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {l, l, l, c.a};
}

// Draws a sprite region stretched over a local rectangle, or nine-sliced.
void DrawSprite(DrawContext& ctx, Texture* tex, const Sprite& sp, const Rect& src, const Rect& dst, bool sliced,
                const Affine& world, Color c) {
    if (!sliced || !sp.HasBorder()) {
        ctx.DrawQuad(tex, src, dst, world, c);
        return;
    }
    float l = sp.border[0], t = sp.border[1], r = sp.border[2], b = sp.border[3];
    const float sx[4] = {src.x, src.x + l, src.x + src.w - r, src.x + src.w};
    const float sy[4] = {src.y, src.y + t, src.y + src.h - b, src.y + src.h};
    if (l + r > dst.w && l + r > 0) {
        const float k = dst.w / (l + r);
        l *= k;
        r *= k;
    }
    if (t + b > dst.h && t + b > 0) {
        const float k = dst.h / (t + b);
        t *= k;
        b *= k;
    }
    const float lx[4] = {dst.x, dst.x + l, dst.x + dst.w - r, dst.x + dst.w};
    const float ly[4] = {dst.y + dst.h, dst.y + dst.h - t, dst.y + b, dst.y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Rect s{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const Rect d{lx[col], ly[row + 1], lx[col + 1] - lx[col], ly[row] - ly[row + 1]};
            if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
            ctx.DrawQuad(tex, s, d, world, c);
        }
}

// Grey copies, by original texture.
struct GreyEntry {
    std::weak_ptr<Texture> original;
    std::shared_ptr<Texture> grey;
};
std::map<const Texture*, GreyEntry>& GreyCache() {
    static std::map<const Texture*, GreyEntry> cache;
    return cache;
}
}  // namespace

// ---- helpers

Node* CreateNode(std::string name, Node* parent) {
    Node* n = Node::Create(std::move(name), parent);
    RectTransform::On(n);
    return n;
}

Vec2 ScreenToSpace(const Node* node, Vec2 s) {
    if (UnderCanvas(node) || !Camera::Main())
        return {s.x - Screen::DesignWidth() / 2, s.y - Screen::DesignHeight() / 2};
    return Camera::Main()->ScreenToWorldPoint(s).xy();
}

bool ScreenPointOnNode(const Node* node, Vec2 screenPoint) {
    const Vec2 p = ScreenToSpace(node, screenPoint);
    for (const Node* n = node; n; n = n->Parent())
        for (auto& b : n->Behaviours())
            if (b->IsSubtreeHook() && b->Enabled() && dynamic_cast<const RectMask*>(b.get()) && !b->SubtreeHittable(p))
                return false;
    if (auto* box = node->Get<BoxCollider>()) return box->Contains(p);
    Affine inv;
    if (!node->WorldTransform().Invert(inv)) return false;
    return NodeRect(node).Contains(inv.Apply(p));
}

bool GroupsAllowInteraction(const Node* node) {
    for (const Node* n = node; n; n = n->Parent())
        if (auto* g = n->Get<CanvasGroup>())
            if (!g->interactable) return false;
    return true;
}

std::shared_ptr<Texture> GreyTexture(const std::shared_ptr<Texture>& texture) {
    if (!texture || !Engine::HasInstance()) return texture;
    auto& cache = GreyCache();
    // Entries whose original is gone are dropped as we go.
    for (auto it = cache.begin(); it != cache.end();) it = it->second.original.expired() ? cache.erase(it) : std::next(it);
    auto it = cache.find(texture.get());
    if (it != cache.end()) return it->second.grey;
    RenderBackend& r = Engine::Instance().GetPlatform().Renderer();
    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    std::shared_ptr<Texture> grey = texture;
    if (r.ReadTexture(*texture, px, w, h)) {
        for (auto& p : px) {
            const unsigned R = (p >> 24) & 0xff, G = (p >> 16) & 0xff, B = (p >> 8) & 0xff, A = p & 0xff;
            const unsigned l = (R * 77 + G * 150 + B * 29) >> 8;
            p = (l << 24) | (l << 16) | (l << 8) | A;
        }
        if (auto t = r.CreateTexture(w, h, px)) grey = t;
    }
    cache[texture.get()] = {texture, grey};
    return grey;
}

SpritePtr GreySprite(const SpritePtr& sprite) {
    if (!sprite || !sprite->texture) return sprite;
    auto copy = std::make_shared<Sprite>(*sprite);
    copy->texture = GreyTexture(sprite->texture);
    return copy;
}

// ---- Image

void Image::Awake() { RectTransform::On(GetNode()); }

void Image::SetFill(FillMethod m, float amount, bool fromEnd) {
    method_ = m;
    from_end_ = fromEnd;
    SetFillAmount(amount);
}

void Image::SetFillAmount(float amount) { fill_ = std::clamp(std::isfinite(amount) ? amount : 0.f, 0.f, 1.f); }

void Image::SetNativeSize() {
    if (!sprite_) return;
    RectTransform::On(GetNode())->SetSize({sprite_->rect.w, sprite_->rect.h});
}

TweenPtr Image::FillTo(float amount, float duration) {
    NodeRef node = GetNode()->Ref();
    Image* self = this;
    auto t = Tween::To([self, node] { return node ? self->FillAmount() : 0.f; },
                       [self, node](float v) {
                           if (node) self->SetFillAmount(v);
                       },
                       amount, duration);
    t->SetTarget(GetNode());
    return t;
}

void Image::Draw(DrawContext& ctx, const Affine& world, Color tint) const {
    Color c = tint * color;
    if (grey_) c = Desaturate(c);
    if (c.a <= 0.001f) return;
    Rect dst = NodeRect(GetNode());
    if (method_ != FillMethod::None && fill_ <= 0) return;
    if (!sprite_ || !sprite_->texture) {
        if (method_ == FillMethod::Horizontal) {
            const float w = dst.w * fill_;
            if (from_end_) dst.x += dst.w - w;
            dst.w = w;
        } else if (method_ == FillMethod::Vertical) {
            const float h = dst.h * fill_;
            if (from_end_) dst.y += dst.h - h;
            dst.h = h;
        }
        ctx.DrawQuad(nullptr, {}, dst, world, c);
        return;
    }
    const Sprite& sp = *sprite_;
    if (preserveAspect && sp.rect.w > 0 && sp.rect.h > 0) {
        const float k = std::min(dst.w / sp.rect.w, dst.h / sp.rect.h);
        const float w = sp.rect.w * k, h = sp.rect.h * k;
        dst = {dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
    }
    std::shared_ptr<Texture> tex = grey_ ? GreyTexture(sp.texture) : sp.texture;
    Rect src = sp.rect;
    const bool sliced = type_ == Type::Sliced;
    if (method_ == FillMethod::Horizontal || method_ == FillMethod::Vertical) {
        const bool h = method_ == FillMethod::Horizontal;
        if (sliced && sp.HasBorder()) {
            // A bar: drawn shorter, ends kept; very short it narrows its ends too.
            if (h) {
                const float w = dst.w * fill_;
                if (from_end_) dst.x += dst.w - w;
                dst.w = w;
            } else {
                const float hh = dst.h * fill_;
                if (from_end_) dst.y += dst.h - hh;
                dst.h = hh;
            }
            DrawSprite(ctx, tex.get(), sp, src, dst, true, world, c);
            return;
        }
        if (h) {
            const float w = dst.w * fill_, sw = src.w * fill_;
            if (from_end_) {
                dst.x += dst.w - w;
                src.x += src.w - sw;
            }
            dst.w = w;
            src.w = sw;
        } else {
            // Texture rows run top-down, local y bottom-up.
            const float hh = dst.h * fill_, sh = src.h * fill_;
            if (from_end_) dst.y += dst.h - hh;
            else src.y += src.h - sh;
            dst.h = hh;
            src.h = sh;
        }
        ctx.DrawQuad(tex.get(), src, dst, world, c);
        return;
    }
    if (method_ == FillMethod::Radial && fill_ < 1) {
        const int step = int(std::lround(fill_ * 360));
        if (!radial_ || radial_step_ != step || radial_sprite_ != &sp || radial_grey_ != grey_) {
            radial_.reset();
            radial_step_ = step;
            radial_sprite_ = &sp;
            radial_grey_ = grey_;
            std::vector<std::uint32_t> px;
            int w = 0, h = 0;
            RenderBackend& r = ctx.Backend();
            if (r.ReadTexture(*tex, px, w, h)) {
                const int x0 = int(sp.rect.x), y0 = int(sp.rect.y), rw = int(sp.rect.w), rh = int(sp.rect.h);
                std::vector<std::uint32_t> out(std::size_t(rw) * std::size_t(rh), 0);
                const float limit = float(step) / 360.f * 2 * kPi;
                for (int y = 0; y < rh; ++y)
                    for (int x = 0; x < rw; ++x) {
                        const int sx = x0 + x, sy = y0 + y;
                        if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                        // Angle clockwise from twelve o'clock (anticlockwise from the end).
                        const float dx = float(x) + 0.5f - float(rw) / 2, dy = float(rh) / 2 - (float(y) + 0.5f);
                        float a = std::atan2(dx, dy);
                        if (from_end_) a = -a;
                        if (a < 0) a += 2 * kPi;
                        if (a <= limit) out[std::size_t(y) * std::size_t(rw) + std::size_t(x)] =
                                            px[std::size_t(sy) * std::size_t(w) + std::size_t(sx)];
                    }
                radial_ = r.CreateTexture(rw, rh, out);
            }
        }
        if (radial_) {
            ctx.DrawQuad(radial_.get(), {0, 0, sp.rect.w, sp.rect.h}, dst, world, c);
            return;
        }
    }
    DrawSprite(ctx, tex.get(), sp, src, dst, sliced, world, c);
}

// ---- Text

void Text::Awake() { RectTransform::On(GetNode()); }

namespace {
struct Token {
    enum Kind { Word, Space, Break, Picture } kind;
    std::string text;
    SpritePtr sprite;
};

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
        if (s.compare(i, 7, "<sprite") == 0) {
            const auto end = s.find('>', i);
            if (end != std::string::npos) {
                flush();
                const std::string tag = s.substr(i, end - i + 1);
                std::string a = Attribute(tag, "atlas");
                if (a.empty()) a = atlas;
                SpritePtr sp = Resources::Instance().Load(a, Attribute(tag, "name"));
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
        while (from <= text_.size()) {
            const auto nl = text_.find('\n', from);
            const std::string line = text_.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
            content_w_ = std::max(content_w_, float(r.MeasureText(*font, line)));
            if (nl == std::string::npos) break;
            from = nl + 1;
        }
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
        if (t.kind != Token::Space && wrapPx > 0 && lineW > 0 && lineW + w > float(wrapPx)) {
            // Trailing spaces stay on the line they end.
            lines.emplace_back();
            lineW = 0;
        }
        if (t.kind == Token::Space && lineW == 0 && lines.size() > 1) continue;
        auto& line = lines.back();
        if (t.kind == Token::Picture) {
            line.push_back({{}, t.sprite, w});
        } else if (!line.empty() && !line.back().sprite) {
            line.back().text += t.text;
            line.back().w += w;
        } else {
            line.push_back({t.text, nullptr, w});
        }
        lineW += w;
    }
    float y = 0;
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
    std::string key = text_ + '\x1f' + font_ + '\x1f' + std::to_string(wrapPx) + '\x1f' + std::to_string(int(hAlign)) +
                      '\x1f' + std::to_string(outlineWidth) + '\x1f' + atlas_;
    if (cache_key_ != key || cache_px_ != px) {
        Layout(ctx, px, wrapPx);
        cache_key_ = std::move(key);
        cache_px_ = px;
    }
    if (pieces_.empty()) return;
    const float k = size_ / float(px);  // local units per raster pixel
    const float bw = block_w_ * k, bh = block_h_ * k;
    const float left = hAlign == HAlign::Left ? rect.x : hAlign == HAlign::Right ? rect.x + rect.w - bw
                                                                                  : rect.x + (rect.w - bw) / 2;
    const float top = vAlign == VAlign::Top ? rect.y + rect.h : vAlign == VAlign::Bottom ? rect.y + bh
                                                                                         : rect.y + (rect.h + bh) / 2;
    const int outlinePx = outlineWidth > 0 ? std::max(1, int(std::lround(outlineWidth * float(px) / size_))) : 0;
    auto place = [&](const Piece& p, float dx, float dy, float grow) {
        return Rect{left + (p.x - grow) * k + dx, top - (p.y + p.h + grow) * k + dy, (p.w + 2 * grow) * k,
                    (p.h + 2 * grow) * k};
    };
    const Color oc{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * c.a};
    const Color sc{shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * c.a};
    const bool shadow = shadowOffset.x != 0 || shadowOffset.y != 0;
    for (const Piece& p : pieces_) {
        if (p.sprite) continue;
        if (shadow) {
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
            auto tex = grey_ ? GreyTexture(p.sprite->texture) : p.sprite->texture;
            const Color pc{1, 1, 1, c.a};
            ctx.DrawQuad(tex.get(), p.sprite->rect, place(p, 0, 0, 0), world, tint * pc);
            continue;
        }
        ctx.DrawQuad(p.texture.get(), {0, 0, float(p.texture->Width()), float(p.texture->Height())}, place(p, 0, 0, 0),
                     world, c);
    }
}

// ---- Button

void Button::Awake() {
    Node* n = GetNode();
    EnsureRectAndCollider(n);
    if (!targetGraphic) targetGraphic = n->Get<Image>();
    rest_scale_ = n->LocalScale();
}

void Button::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) {
        pressed_ = false;
        SetPressedLook(false);
    }
    RefreshLook();
}

void Button::RefreshLook() {
    if (!targetGraphic) return;
    if (!normal_sprite_known_) {
        normal_sprite_ = targetGraphic->GetSprite();
        normal_sprite_known_ = true;
    }
    if (!interactable_) {
        targetGraphic->color = disabledColor;
        if (disabledSprite) targetGraphic->SetSprite(disabledSprite);
    } else if (look_pressed_) {
        targetGraphic->color = pressedColor;
        if (pressedSprite) targetGraphic->SetSprite(pressedSprite);
    } else {
        targetGraphic->color = normalColor;
        if (pressedSprite || disabledSprite) targetGraphic->SetSprite(normal_sprite_);
    }
}

void Button::SetPressedLook(bool on) {
    if (look_pressed_ == on) return;
    Node* n = GetNode();
    if (on) {
        rest_scale_ = n->LocalScale();
        n->SetLocalScale({rest_scale_.x * pressedScale, rest_scale_.y * pressedScale, rest_scale_.z});
    } else {
        n->SetLocalScale(rest_scale_);
    }
    look_pressed_ = on;
    RefreshLook();
}

bool Button::OnPointerDown(PointerEvent& e) {
    if (!interactable_ || !GroupsAllowInteraction(GetNode())) return true;  // a disabled button still covers
    pressed_ = true;
    inside_ = true;
    press_at_ = e.position;
    SetPressedLook(true);
    if (auto* sv = ScrollViewAbove(GetNode())) sv->ChildPress(e);
    return true;
}

bool Button::OnPointerMove(PointerEvent& e) {
    if (auto* sv = ScrollViewAbove(GetNode())) {
        sv->OnPointerMove(e);
        if (sv->Dragging()) {
            pressed_ = false;
            SetPressedLook(false);
            return true;
        }
    }
    if (!pressed_) return true;
    inside_ = StillOn(e.position);
    SetPressedLook(inside_);
    return true;
}

bool Button::OnPointerUp(PointerEvent& e) {
    ScrollView* sv = ScrollViewAbove(GetNode());
    if (sv) sv->OnPointerUp(e);
    if (!pressed_) return true;
    pressed_ = false;
    SetPressedLook(false);
    if (!interactable_ || !GroupsAllowInteraction(GetNode())) return true;
    if (StillOn(e.position)) OnClick();
    return true;
}

bool Button::StillOn(Vec2 p) const {
    const float dx = p.x - press_at_.x, dy = p.y - press_at_.y;
    return dx * dx + dy * dy <= tapSlop * tapSlop || ScreenPointOnNode(GetNode(), p);
}

void Button::Click() {
    if (interactable_ && GroupsAllowInteraction(GetNode())) OnClick();
}

void Button::OnClick() {
    auto copy = listeners_;  // a listener may change the list
    for (auto& fn : copy)
        if (fn) fn();
}

void Button::OnDestroy() { listeners_.clear(); }

// ---- Toggle

void Toggle::Awake() {
    Button::Awake();
    ApplyLook();
}

void Toggle::OnDestroy() {
    if (group_) group_->Remove(this);
    group_ = nullptr;
    Button::OnDestroy();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_ == group) return;
    if (group_) group_->Remove(this);
    group_ = group;
    if (group_) {
        group_->Add(this);
        if (on_) group_->TurnedOn(this);
    }
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on_ == on) return;
    on_ = on;
    ApplyLook();
    if (on_ && group_) group_->TurnedOn(this);
    if (notify) {
        auto copy = onValueChanged;
        for (auto& fn : copy)
            if (fn) fn(on_);
    }
}

void Toggle::OnClick() {
    // In a group that needs one on, tapping the one that is on changes nothing.
    if (on_ && group_ && !group_->allowSwitchOff) return;
    SetIsOn(!on_);
    Button::OnClick();
}

void Toggle::ApplyLook() {
    if (targetGraphic && (onSprite || offSprite)) {
        targetGraphic->SetSprite(on_ ? onSprite : offSprite);
    }
    if (Node* n = onGraphic.Get()) n->SetActive(on_);
    if (Node* n = offGraphic.Get()) n->SetActive(!on_);
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles_)
        if (t->IsOn()) return t;
    return nullptr;
}

void ToggleGroup::Add(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
    // A group that needs one on gets its first one.
    if (!allowSwitchOff && !ActiveToggle()) t->SetIsOn(true, false);
}

void ToggleGroup::Remove(Toggle* t) { toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), t), toggles_.end()); }

void ToggleGroup::TurnedOn(Toggle* on) {
    for (Toggle* t : std::vector<Toggle*>(toggles_))
        if (t != on && t->IsOn()) t->SetIsOn(false);
}

void ToggleGroup::OnDestroy() {
    for (Toggle* t : toggles_) t->group_ = nullptr;
    toggles_.clear();
}

// ---- InputField

void InputField::Awake() {
    EnsureRectAndCollider(GetNode());
    SetWantsUpdate(false);
}

bool InputField::Accepts(const std::string& s) const {
    if (characterLimit > 0) {
        // Characters, not bytes.
        int count = 0;
        for (unsigned char ch : s)
            if ((ch & 0xc0) != 0x80) ++count;
        if (count > characterLimit) return false;
    }
    if (contentType == ContentType::IntegerNumber) {
        if (s.empty() || s == "-") return true;
        std::size_t i = s[0] == '-' ? 1 : 0;
        long long v = 0;
        for (; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            v = v * 10 + (s[i] - '0');
            if (v > static_cast<long long>(INT_MAX) + (s[0] == '-' ? 1 : 0)) return false;
        }
    } else {
        for (unsigned char ch : s)
            if (ch < 0x20) return false;
    }
    return true;
}

namespace {
// The length of the UTF-8 character that starts with byte c.
std::size_t CharLength(unsigned char c) {
    if (c >= 0xf0) return 4;
    if (c >= 0xe0) return 3;
    if (c >= 0xc0) return 2;
    return 1;
}
}  // namespace

std::string InputField::Filter(const std::string& t, std::size_t& mark) const {
    std::string accepted;
    std::size_t landed = std::string::npos;
    // Kept character by character, so pasted text keeps what fits.
    for (std::size_t i = 0; i < t.size();) {
        if (i >= mark && landed == std::string::npos) landed = accepted.size();
        const std::size_t len = std::min(CharLength(static_cast<unsigned char>(t[i])), t.size() - i);
        const std::string next = accepted + t.substr(i, len);
        if (Accepts(next)) accepted = next;
        i += len;
    }
    if (landed == std::string::npos) landed = accepted.size();
    if (contentType == ContentType::IntegerNumber) {
        // A number is shown as a number: "0180" is 180, "-05" is -5, a lone 0 stays.
        const std::size_t sign = !accepted.empty() && accepted[0] == '-' ? 1 : 0;
        std::size_t zeros = 0;
        while (sign + zeros + 1 < accepted.size() && accepted[sign + zeros] == '0') ++zeros;
        if (zeros > 0) {
            accepted.erase(sign, zeros);
            if (landed > sign) landed = landed - std::min(zeros, landed - sign);
        }
    }
    mark = std::min(landed, accepted.size());
    return accepted;
}

void InputField::SetText(std::string t) {
    const std::size_t end = t.size();
    Replace(std::move(t), end);
}

void InputField::Replace(std::string t, std::size_t caret) {
    std::size_t mark = caret;
    std::string accepted = Filter(t, mark);
    caret_ = anchor_ = mark;
    if (accepted == text_) {
        Show();
        return;
    }
    text_ = std::move(accepted);
    Show();
    auto copy = onValueChanged;
    for (auto& fn : copy)
        if (fn) fn(text_);
}

void InputField::Type(std::string_view utf8) {
    const std::size_t from = SelectionStart(), to = SelectionEnd();
    Replace(text_.substr(0, from) + std::string(utf8) + text_.substr(to), from + utf8.size());
}

void InputField::SelectAll() {
    if (!focused_) return;
    anchor_ = 0;
    caret_ = text_.size();
    Show();
}

void InputField::Backspace() {
    if (SelectionStart() != SelectionEnd()) {
        Type("");
        return;
    }
    if (caret_ == 0) return;
    std::size_t i = caret_ - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xc0) == 0x80) --i;
    Replace(text_.substr(0, i) + text_.substr(caret_), i);
}

void InputField::Delete() {
    if (SelectionStart() != SelectionEnd()) {
        Type("");
        return;
    }
    if (caret_ >= text_.size()) return;
    const std::size_t len = std::min(CharLength(static_cast<unsigned char>(text_[caret_])), text_.size() - caret_);
    Replace(text_.substr(0, caret_) + text_.substr(caret_ + len), caret_);
}

void InputField::MoveCaret(int characters, bool extend) {
    if (!extend && SelectionStart() != SelectionEnd() && characters != 0) {
        // A selection collapses to its end on that side.
        caret_ = anchor_ = characters < 0 ? SelectionStart() : SelectionEnd();
        Show();
        return;
    }
    for (; characters < 0 && caret_ > 0; ++characters) {
        --caret_;
        while (caret_ > 0 && (static_cast<unsigned char>(text_[caret_]) & 0xc0) == 0x80) --caret_;
    }
    for (; characters > 0 && caret_ < text_.size(); --characters)
        caret_ = std::min(text_.size(), caret_ + CharLength(static_cast<unsigned char>(text_[caret_])));
    if (!extend) anchor_ = caret_;
    Show();
}

void InputField::MoveCaretHome(bool extend) {
    caret_ = 0;
    if (!extend) anchor_ = caret_;
    Show();
}

void InputField::MoveCaretEnd(bool extend) {
    caret_ = text_.size();
    if (!extend) anchor_ = caret_;
    Show();
}

int InputField::IntValue(int fallback) const {
    if (text_.empty() || text_ == "-") return fallback;
    try {
        std::size_t used = 0;
        const long long v = std::stoll(text_, &used);
        if (used != text_.size() || v < INT_MIN || v > INT_MAX) return fallback;
        return static_cast<int>(v);
    } catch (...) {
        return fallback;
    }
}

void InputField::Focus() {
    if (focused_ || !interactable) return;
    focused_ = true;
    focused_this_frame_ = true;
    blink_ = 0;
    // The caret after the text.
    caret_ = anchor_ = text_.size();
    SetWantsUpdate(true);
    if (Engine::HasInstance()) Engine::Instance().GetPlatform().StartTextInput();
    Show();
}

void InputField::EndEdit() {
    if (!focused_) return;
    focused_ = false;
    SetWantsUpdate(false);
    if (Engine::HasInstance()) Engine::Instance().GetPlatform().StopTextInput();
    if (contentType == ContentType::IntegerNumber && text_ == "-") text_.clear();
    caret_ = anchor_ = text_.size();
    Show();
    auto copy = onEndEdit;
    for (auto& fn : copy)
        if (fn) fn(text_);
}

bool InputField::OnPointerDown(PointerEvent&) {
    if (interactable && GroupsAllowInteraction(GetNode())) Focus();
    return true;
}

void InputField::Update(float dt) {
    if (!focused_) return;
    Input& in = Engine::Instance().GetInput();
    if (!in.Text().empty()) Type(in.Text());
    for (const KeyPress& k : in.KeyPresses()) {
        const bool shift = (k.modifiers & KeyModShift) != 0;
        switch (k.key) {
            case Key::Backspace: Backspace(); break;
            case Key::Delete: Delete(); break;
            case Key::Left: MoveCaret(-1, shift); break;
            case Key::Right: MoveCaret(1, shift); break;
            case Key::Home: MoveCaretHome(shift); break;
            case Key::End: MoveCaretEnd(shift); break;
            case Key::Return: EndEdit(); return;
            default: break;
        }
    }
    // A press anywhere else ends the edit.
    if (!focused_this_frame_)
        for (const PointerEvent& e : in.PointerEvents())
            if (e.phase == PointerEvent::Phase::Down && e.hit.Get() != GetNode()) {
                EndEdit();
                return;
            }
    focused_this_frame_ = false;
    const bool before = std::fmod(blink_, 1.f) < 0.5f;
    blink_ += dt;
    if ((std::fmod(blink_, 1.f) < 0.5f) != before) Show();
}

void InputField::Show() {
    if (textComponent) {
        if (!focused_) {
            textComponent->SetText(text_);
        } else {
            // The caret blinks where it is; a selection is shown between brackets.
            const bool caret = std::fmod(blink_, 1.f) < 0.5f;
            const std::size_t from = SelectionStart(), to = SelectionEnd();
            std::string shown;
            for (std::size_t i = 0; i <= text_.size(); ++i) {
                if (i == caret_ && i == to) shown += from != to ? "]" : "";
                if (i == caret_) shown += caret ? "|" : " ";
                if (from != to && i == from) shown += "[";
                if (from != to && i == to && i != caret_) shown += "]";
                if (i < text_.size()) shown += text_[i];
            }
            textComponent->SetText(shown);
        }
    }
    if (placeholder) placeholder->SetEnabled(text_.empty() && !focused_);
}

void InputField::OnDestroy() {
    if (focused_ && Engine::HasInstance()) Engine::Instance().GetPlatform().StopTextInput();
    focused_ = false;
}

// ---- Slider

float Slider::NormalizedValue() const {
    if (maxValue <= minValue) return 0;
    return (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetValue(float v, bool notify) {
    if (!std::isfinite(v)) return;
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    RefreshVisuals();
    if (changed && notify) {
        auto copy = onValueChanged;
        for (auto& fn : copy)
            if (fn) fn(value_);
    }
}

void Slider::RefreshVisuals() {
    const float t = NormalizedValue();
    if (fill) fill->SetFill(Image::FillMethod::Horizontal, t);
    if (Node* h = handle.Get())
        if (auto* rt = h->Get<RectTransform>()) {
            rt->SetAnchors({t, 0}, {t, 1});
            rt->SetAnchoredPosition({0, 0});
        }
}

void Slider::SetFromScreen(Vec2 screen) {
    const Node* n = GetNode();
    Affine inv;
    if (!n->WorldTransform().Invert(inv)) return;
    const Vec2 local = inv.Apply(ScreenToSpace(n, screen));
    const Rect r = NodeRect(n);
    if (r.w <= 0) return;
    const float t = std::clamp((local.x - r.x) / r.w, 0.f, 1.f);
    SetValue(minValue + t * (maxValue - minValue));
}

bool Slider::OnPointerDown(PointerEvent& e) {
    if (interactable && GroupsAllowInteraction(GetNode())) SetFromScreen(e.position);
    return true;
}

bool Slider::OnPointerMove(PointerEvent& e) {
    if (interactable && GroupsAllowInteraction(GetNode())) SetFromScreen(e.position);
    return true;
}

// ---- RectMask

namespace {
std::vector<RectI>& ClipStack() {
    static std::vector<RectI> stack;
    return stack;
}
// The clip the engine draws canvases with: the letterboxed area, or none.
bool BaseClip(RectI& out) {
    const Rect vp = Screen::Viewport();
    if (vp.x < 2 && vp.y < 2) return false;
    out = {int(std::lround(vp.x)), int(std::lround(vp.y)), int(std::lround(vp.w)), int(std::lround(vp.h))};
    return true;
}
}  // namespace

void RectMask::BeginSubtree(DrawContext& ctx) {
    const Rect r = RectTransform::On(GetNode())->WorldRect();
    const Vec2 a = ctx.ToOutput({r.x, r.y + r.h}), b = ctx.ToOutput({r.x + r.w, r.y});
    RectI clip{int(std::lround(a.x)), int(std::lround(a.y)), int(std::lround(b.x - a.x)), int(std::lround(b.y - a.y))};
    RectI outer;
    bool hasOuter = false;
    if (!ClipStack().empty()) {
        outer = ClipStack().back();
        hasOuter = true;
    } else {
        hasOuter = BaseClip(outer);
    }
    if (hasOuter) {
        const int x0 = std::max(clip.x, outer.x), y0 = std::max(clip.y, outer.y);
        const int x1 = std::min(clip.x + clip.w, outer.x + outer.w), y1 = std::min(clip.y + clip.h, outer.y + outer.h);
        clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    ClipStack().push_back(clip);
    ctx.Backend().SetClip(&ClipStack().back());
}

void RectMask::EndSubtree(DrawContext& ctx) {
    if (!ClipStack().empty()) ClipStack().pop_back();
    if (!ClipStack().empty()) {
        ctx.Backend().SetClip(&ClipStack().back());
        return;
    }
    RectI base;
    if (BaseClip(base)) ctx.Backend().SetClip(&base);
    else ctx.Backend().SetClip(nullptr);
}

bool RectMask::SubtreeHittable(Vec2 p) const {
    return RectTransform::On(GetNode())->WorldRect().Contains(p);
}

// ---- ScrollView

ScrollView* ScrollViewAbove(const Node* node) {
    for (const Node* n = node ? node->Parent() : nullptr; n; n = n->Parent())
        if (auto* sv = n->Get<ScrollView>()) return sv;
    return nullptr;
}

ScrollView* ScrollView::Create(Node* parent, bool isVertical) {
    Node* view = CreateNode("ScrollView", parent);
    RectTransform::On(view)->Stretch();
    view->AddBehaviour<RectMask>();
    auto* sv = view->AddBehaviour<ScrollView>();
    sv->vertical = isVertical;
    sv->horizontal = !isVertical;
    Node* content = CreateNode("Content", view);
    auto* rt = RectTransform::On(content);
    if (isVertical) {
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta({0, 0});
    } else {
        rt->SetAnchors({0, 0}, {0, 1});
        rt->SetPivot({0, 0.5f});
        rt->SetSizeDelta({0, 0});
    }
    rt->SetAnchoredPosition({0, 0});
    sv->SetContent(content);
    return sv;
}

void ScrollView::Awake() {
    EnsureRectAndCollider(GetNode());
    SetWantsUpdate(false);
}

void ScrollView::SetContent(Node* content) { content_ = content ? content->Ref() : NodeRef(); }

Vec2 ScrollView::ScrollRange() const {
    Node* c = content_.Get();
    if (!c) return {0, 0};
    const Vec2 view = RectTransform::On(GetNode())->Size();
    const Vec2 size = RectTransform::On(c)->Size();
    return {horizontal ? std::max(0.f, size.x - view.x) : 0, vertical ? std::max(0.f, size.y - view.y) : 0};
}

// The offset is measured from the content's resting place: its top edge at the view's top
// (scrolled down is positive), its left edge at the view's left (scrolled right positive).
Vec2 ScrollView::Offset() const {
    Node* c = content_.Get();
    if (!c) return {0, 0};
    const Rect view = RectTransform::On(GetNode())->LocalRect();
    auto* rt = RectTransform::On(c);
    const Rect cr = rt->LocalRect();
    const Vec3 p = c->LocalPosition();
    const float top = p.y + cr.y + cr.h, left = p.x + cr.x;
    return {view.x - left, top - (view.y + view.h)};
}

void ScrollView::SetOffset(Vec2 o) {
    Node* c = content_.Get();
    if (!c) return;
    const Vec2 now = Offset();
    const Vec2 d{o.x - now.x, o.y - now.y};
    if (d.x == 0 && d.y == 0) return;
    auto* rt = RectTransform::On(c);
    const Vec2 a = rt->AnchoredPosition();
    rt->SetAnchoredPosition({a.x - d.x, a.y + d.y});
    const Vec2 np = NormalizedPosition();
    auto copy = onValueChanged;
    for (auto& fn : copy)
        if (fn) fn(np);
}

Vec2 ScrollView::Clamp(Vec2 o) const {
    const Vec2 r = ScrollRange();
    return {std::clamp(o.x, 0.f, r.x), std::clamp(o.y, 0.f, r.y)};
}

Vec2 ScrollView::NormalizedPosition() const {
    const Vec2 r = ScrollRange(), o = Offset();
    return {r.x > 0 ? o.x / r.x : 0, r.y > 0 ? 1 - o.y / r.y : 1};
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
    const Vec2 r = ScrollRange();
    SetOffset(Clamp({std::clamp(p.x, 0.f, 1.f) * r.x, (1 - std::clamp(p.y, 0.f, 1.f)) * r.y}));
}
void ScrollView::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }
void ScrollView::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }

TweenPtr ScrollView::ScrollTo(Vec2 normalized, float duration) {
    StopMovement();
    ScrollView* self = this;
    NodeRef node = GetNode()->Ref();
    const Vec2 from = NormalizedPosition();
    auto t = Tween::Value(0, 1, duration, [self, node, from, normalized](float k) {
        if (node) self->SetNormalizedPosition(Lerp(from, normalized, k));
    });
    t->SetTarget(GetNode());
    return t;
}

void ScrollView::ScrollToShow(Node* item, float duration) {
    Node* c = content_.Get();
    if (!c || !item || !item->IsDescendantOf(c)) return;
    const Vec2 range = ScrollRange();
    const Rect view = RectTransform::On(GetNode())->LocalRect();
    // The item's centre in the view's space, then the offset that centres it.
    const Vec3 world = item->WorldPosition();
    const Vec3 inView = GetNode()->WorldToLocal(world);
    const Vec2 o = Offset();
    Vec2 want{o.x + (inView.x - view.Center().x), o.y - (inView.y - view.Center().y)};
    want = Clamp(want);
    const Vec2 n{range.x > 0 ? want.x / range.x : 0, range.y > 0 ? 1 - want.y / range.y : 1};
    if (duration > 0) ScrollTo(n, duration);
    else SetNormalizedPosition(n);
}

void ScrollView::StopMovement() {
    velocity_ = {0, 0};
    SetWantsUpdate(false);
}

float ScrollView::WorldScale() const {
    const Affine& m = GetNode()->WorldTransform();
    const float s = std::sqrt(std::fabs(m.Det()));
    return s > 1e-6f ? s : 1;
}

bool ScrollView::OnPointerDown(PointerEvent& e) {
    if (!GroupsAllowInteraction(GetNode())) return true;
    Tweens::Kill(GetNode());
    StopMovement();
    down_ = true;
    dragging_ = false;
    press_screen_ = e.position;
    press_offset_ = Offset();
    samples_.clear();
    return true;
}

bool ScrollView::OnPointerMove(PointerEvent& e) {
    if (!down_) return true;
    // Screen points to the content's units (a canvas is one to one unless scaled).
    const float k = (ScreenToSpace(GetNode(), {1, 0}).x - ScreenToSpace(GetNode(), {0, 0}).x) / WorldScale();
    const Vec2 d{(e.position.x - press_screen_.x) * k, (e.position.y - press_screen_.y) * k};
    if (!dragging_) {
        const float along = (horizontal ? d.x * d.x : 0) + (vertical ? d.y * d.y : 0);
        if (along < dragThreshold * dragThreshold * k * k) return true;
        dragging_ = true;
        press_screen_ = e.position;  // no jump by the threshold
        press_offset_ = Offset();
        return true;
    }
    const Vec2 target = Clamp({horizontal ? press_offset_.x - d.x : press_offset_.x,
                               vertical ? press_offset_.y + d.y : press_offset_.y});
    SetOffset(target);
    const double now = Engine::HasInstance() ? Engine::Instance().RealTime() : 0;
    samples_.push_back({now, target});
    while (samples_.size() > 8) samples_.erase(samples_.begin());
    return true;
}

bool ScrollView::OnPointerUp(PointerEvent&) {
    if (!down_) return true;
    down_ = false;
    const bool wasDragging = dragging_;
    dragging_ = false;
    if (!wasDragging || !inertia || samples_.size() < 2) return true;
    // Velocity over the last tenth of a second of the drag.
    const Sample last = samples_.back();
    Sample first = samples_.front();
    for (const Sample& s : samples_)
        if (last.t - s.t <= 0.1) {
            first = s;
            break;
        }
    const double dt = last.t - first.t;
    if (dt <= 1e-6) return true;
    velocity_ = {float((last.offset.x - first.offset.x) / dt), float((last.offset.y - first.offset.y) / dt)};
    SetWantsUpdate(true);
    return true;
}

void ScrollView::Update(float) {
    const float dt = Engine::Instance().UnscaledDeltaTime();
    if (dragging_ || (velocity_.x == 0 && velocity_.y == 0)) {
        SetWantsUpdate(false);
        return;
    }
    const Vec2 o = Offset();
    Vec2 next{o.x + velocity_.x * dt, o.y + velocity_.y * dt};
    const Vec2 clamped = Clamp(next);
    if (clamped.x != next.x) velocity_.x = 0;
    if (clamped.y != next.y) velocity_.y = 0;
    SetOffset(clamped);
    const float keep = std::pow(decelerationRate, dt);
    velocity_ = velocity_ * keep;
    if (std::fabs(velocity_.x) < 1 && std::fabs(velocity_.y) < 1) StopMovement();
}

// ---- TouchBlocker

TouchBlocker* TouchBlocker::Create(Node* parent) {
    Node* n = CreateNode("TouchBlocker", parent);
    RectTransform::On(n)->Stretch();
    return n->AddBehaviour<TouchBlocker>();
}

void TouchBlocker::Awake() {
    EnsureRectAndCollider(GetNode());
}

// ---- CanvasGroup

float CanvasGroup::Alpha() const { return GetNode()->Alpha(); }
void CanvasGroup::SetAlpha(float a) { GetNode()->SetAlpha(std::clamp(a, 0.f, 1.f)); }
TweenPtr CanvasGroup::FadeTo(float alpha, float duration) { return Tween::Fade(GetNode(), alpha, duration); }

// ---- Grayscale

namespace {
void WalkGrey(Node* n, bool on, std::vector<std::pair<NodeRef, SpritePtr>>& originals) {
    for (auto& b : n->Behaviours()) {
        if (auto* img = dynamic_cast<Image*>(b.get())) img->SetGreyscale(on);
        else if (auto* text = dynamic_cast<Text*>(b.get())) text->SetGreyscale(on);
        else if (auto* sr = dynamic_cast<SpriteRenderer*>(b.get())) {
            if (on && sr->GetSprite()) {
                originals.push_back({n->Ref(), sr->GetSprite()});
                sr->SetSprite(GreySprite(sr->GetSprite()));
            }
        }
    }
    for (std::size_t i = 0; i < n->ChildCount(); ++i) WalkGrey(n->Child(i), on, originals);
}
}  // namespace

void Grayscale::Apply(bool on) {
    if (on == on_) return;
    on_ = on;
    if (on) {
        WalkGrey(GetNode(), true, originals_);
        return;
    }
    std::vector<std::pair<NodeRef, SpritePtr>> none;
    WalkGrey(GetNode(), false, none);
    for (auto& [ref, sprite] : originals_)
        if (Node* n = ref.Get())
            if (auto* sr = n->Get<SpriteRenderer>()) sr->SetSprite(sprite);
    originals_.clear();
}

void Grayscale::Set(Node* node, bool on) {
    auto* g = node->Get<Grayscale>();
    if (!g) {
        if (!on) return;
        g = node->AddBehaviour<Grayscale>();
    }
    g->Apply(on);
}

bool Grayscale::IsOn(const Node* node) {
    auto* g = node->Get<Grayscale>();
    return g && g->on_;
}

// ---- ready-made pieces

Image* AddImage(Node* node, SpritePtr sprite, Image::Type type) {
    auto* img = node->AddBehaviour<Image>(std::move(sprite));
    img->SetType(type);
    return img;
}

Text* AddText(Node* node, std::string text, float size, Color color) {
    auto* t = node->AddBehaviour<Text>(std::move(text), size);
    t->color = color;
    return t;
}

Node* CreateButton(Node* parent, SpritePtr background, std::string label, std::function<void()> onClick) {
    Node* n = CreateNode("Button", parent);
    auto* rt = RectTransform::On(n);
    if (background) rt->SetSize({background->rect.w, background->rect.h});
    const bool sliced = background && background->HasBorder();
    AddImage(n, std::move(background), sliced ? Image::Type::Sliced : Image::Type::Simple);
    auto* b = n->AddBehaviour<Button>();
    if (onClick) b->AddListener(std::move(onClick));
    if (!label.empty()) {
        Node* ln = CreateNode("Label", n);
        RectTransform::On(ln)->Stretch(16, 8, 16, 8);
        auto* t = AddText(ln, std::move(label), 52);
        t->outlineWidth = 3;
        t->outlineColor = Color{0, 0, 0, 0.55f};
    }
    return n;
}

Node* CreateToggle(Node* parent, SpritePtr onSprite, SpritePtr offSprite, bool on, std::function<void(bool)> changed) {
    Node* n = CreateNode("Toggle", parent);
    if (onSprite) RectTransform::On(n)->SetSize({onSprite->rect.w, onSprite->rect.h});
    AddImage(n, on ? onSprite : offSprite, onSprite && onSprite->HasBorder() ? Image::Type::Sliced : Image::Type::Simple);
    auto* t = n->AddBehaviour<Toggle>();
    t->onSprite = std::move(onSprite);
    t->offSprite = std::move(offSprite);
    t->SetIsOn(on, false);
    if (changed) t->onValueChanged.push_back(std::move(changed));
    return n;
}

Node* CreateInputField(Node* parent, SpritePtr background, std::string placeholderText, InputField::ContentType type) {
    Node* n = CreateNode("InputField", parent);
    RectTransform::On(n)->SetSize({600, 110});
    AddImage(n, std::move(background), Image::Type::Sliced);
    auto* f = n->AddBehaviour<InputField>();
    f->contentType = type;
    Node* ph = CreateNode("Placeholder", n);
    RectTransform::On(ph)->Stretch(30, 10, 30, 10);
    f->placeholder = AddText(ph, std::move(placeholderText), 48, Color{0.45f, 0.4f, 0.35f, 0.8f});
    f->placeholder->hAlign = Text::HAlign::Left;
    f->placeholder->wrap = false;
    Node* tn = CreateNode("Text", n);
    RectTransform::On(tn)->Stretch(30, 10, 30, 10);
    f->textComponent = AddText(tn, "", 48, Color::Hex(0x3a2a1a));
    f->textComponent->hAlign = Text::HAlign::Left;
    f->textComponent->wrap = false;
    return n;
}

Node* CreateSlider(Node* parent, SpritePtr track, SpritePtr fillSprite, SpritePtr knob, float value) {
    Node* n = CreateNode("Slider", parent);
    RectTransform::On(n)->SetSize({600, 60});
    auto* box = n->AddBehaviour<BoxCollider>();
    box->SetSize({600, 60});
    Node* bg = CreateNode("Track", n);
    RectTransform::On(bg)->Stretch(0, 8, 0, 8);
    AddImage(bg, std::move(track), Image::Type::Sliced);
    Node* fillNode = CreateNode("Fill", n);
    RectTransform::On(fillNode)->Stretch(6, 14, 6, 14);
    auto* fill = AddImage(fillNode, std::move(fillSprite), Image::Type::Sliced);
    Node* h = CreateNode("Handle", n);
    auto* hrt = RectTransform::On(h);
    if (knob) hrt->SetSizeDelta({knob->rect.w, 0});
    else hrt->SetSizeDelta({60, 0});
    auto* knobImg = AddImage(h, std::move(knob));
    knobImg->preserveAspect = true;
    auto* s = n->AddBehaviour<Slider>();
    s->fill = fill;
    s->handle = h->Ref();
    s->SetValue(value, false);
    return n;
}

}  // namespace engine::ui
