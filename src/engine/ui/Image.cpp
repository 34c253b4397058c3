/*
 * Draws a sprite or a plain rectangle into the node's rectangle: stretched, nine-sliced, or partly
 * filled as a bar or a clock-like sweep. Draw settles colour, target rectangle and texture first,
 * then branches by fill method. Bars are made by trimming rectangles, but a sweep needs a texture
 * built pixel by pixel, which is kept until its angle, sprite or greyness changes. Grey textures
 * come from a cache shared by images and GreySprite.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/Engine.h"

namespace engine::ui {

using detail::NodeRect;
using detail::Desaturate;

namespace {
constexpr float kPi = 3.14159265358979f;

// Draws a sprite region stretched over a local rectangle, or nine-sliced.
void DrawSprite(DrawContext& ctx, Texture* tex, const Sprite& sp, const Rect& src, const Rect& dst, bool sliced,
                const Affine& world, Color c) {
    if (!sliced || !sp.HasBorder()) {
        ctx.DrawQuad(tex, src, dst, world, c);
        return;
    }
    float l = sp.border[0], t = sp.border[1], r = sp.border[2], b = sp.border[3];
    // The source cuts are fixed before the borders shrink below, so a narrow target squeezes the
    // whole corner picture instead of cropping it.
    const float sx[4] = {src.x, src.x + l, src.x + src.w - r, src.x + src.w};
    const float sy[4] = {src.y, src.y + t, src.y + src.h - b, src.y + src.h};
    // Borders that don't fit share the width in proportion: 30 and 30 in a width of 40 get k = 2/3
    // and become 20 each, leaving no middle.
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
    // Runs from top to bottom, against local y, so that row 0 pairs the texture's top rows with
    // the upper edge. ly[row + 1] is therefore the lower side of a piece.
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
    // Held weakly so that a lookup can tell when the original is gone.
    std::weak_ptr<Texture> original;
    std::shared_ptr<Texture> grey;
};
std::map<const Texture*, GreyEntry>& GreyCache() {
    static std::map<const Texture*, GreyEntry> cache;
    return cache;
}
}  // namespace

// Returns the texture itself when there is none, no engine, or when its pixels can't be read or
// the copy can't be made. That last outcome is cached too, so it isn't tried again on each call.
std::shared_ptr<Texture> GreyTexture(const std::shared_ptr<Texture>& texture) {
    if (!texture || !Engine::HasInstance()) return texture;
    auto& cache = GreyCache();
    // Entries whose original is gone are dropped as we go.
    for (auto it = cache.begin(); it != cache.end();)
        it = it->second.original.expired() ? cache.erase(it) : std::next(it);
    // The search must follow the clean-up: the key is a bare address, and a new texture could sit
    // where a dead one was.
    auto it = cache.find(texture.get());
    if (it != cache.end()) return it->second.grey;
    RenderBackend& r = Engine::Instance().GetPlatform().Renderer();
    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    std::shared_ptr<Texture> grey = texture;
    if (r.ReadTexture(*texture, px, w, h)) {
        for (auto& p : px) {
            const unsigned R = (p >> 24) & 0xff, G = (p >> 16) & 0xff, B = (p >> 8) & 0xff, A = p & 0xff;
            // The weights add up to 256, so the shift keeps white at 255; pure red gives 255 * 77
            // / 256, rounded down to 76. Alpha, in the lowest byte, is kept.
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
    // The sprite is copied so that other users of the original keep their colours.
    auto copy = std::make_shared<Sprite>(*sprite);
    copy->texture = GreyTexture(sprite->texture);
    return copy;
}

void Image::Awake() { RectTransform::On(GetNode()); }

void Image::SetFill(FillMethod m, float amount, bool fromEnd) {
    method_ = m;
    from_end_ = fromEnd;
    SetFillAmount(amount);
}

// A NaN would pass through clamp unchanged, so values that aren't finite become 0 first.
void Image::SetFillAmount(float amount) { fill_ = std::clamp(std::isfinite(amount) ? amount : 0.f, 0.f, 1.f); }

void Image::SetNativeSize() {
    if (!sprite_) return;
    RectTransform::On(GetNode())->SetSize({sprite_->rect.w, sprite_->rect.h});
}

TweenPtr Image::FillTo(float amount, float duration) {
    // The tween may run after the node is gone, so both callbacks test the reference before
    // touching the image.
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
            // In a width of 200, a fill of 0.25 draws 50 units from the left, or from x + 150 when
            // filling from the end.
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
        // The smaller ratio wins, so the picture fits whole: 100 x 50 in 200 x 200 gives k = 2, a
        // size of 200 x 100 and 50 units free above and below.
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
            // Source and target are cut by the same share, so the picture is uncovered, not
            // squeezed.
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
    // A full circle needs no mask and takes the ordinary path at the end.
    if (method_ == FillMethod::Radial && fill_ < 1) {
        // Whole degrees limit how often a moving fill rebuilds the texture: 0.5 and 0.501 both
        // give 180.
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
                // Starts fully transparent; pixels outside the sweep or beyond the texture's edge
                // stay so.
                std::vector<std::uint32_t> out(std::size_t(rw) * std::size_t(rh), 0);
                const float limit = float(step) / 360.f * 2 * kPi;
                for (int y = 0; y < rh; ++y)
                    for (int x = 0; x < rw; ++x) {
                        const int sx = x0 + x, sy = y0 + y;
                        if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                        // Angle clockwise from twelve o'clock (anticlockwise from the end).
                        const float dx = float(x) + 0.5f - float(rw) / 2, dy = float(rh) / 2 - (float(y) + 0.5f);
                        // Passing dx before dy puts zero at the top and grows clockwise: straight
                        // right gives pi / 2. The left half comes out negative and is moved up by
                        // a full turn, so a fill of 0.25 keeps the upper right quarter.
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
            // The built texture holds just the sprite's region, so its source starts at 0, 0 and
            // not at the sprite's place in the original.
            ctx.DrawQuad(radial_.get(), {0, 0, sp.rect.w, sp.rect.h}, dst, world, c);
            return;
        }
    }
    // Reached without a fill, with a full sweep, or when the sweep's texture couldn't be built, in
    // which case the whole sprite is shown.
    DrawSprite(ctx, tex.get(), sp, src, dst, sliced, world, c);
}

}  // namespace engine::ui
