/*
 * Draws sprites and text, tests points against boxes and converts between screen and world. The
 * renderers work out a rectangle in the node's local units and leave its placing to the world
 * transform. Label also keeps a rasterised text between frames. Cameras enter themselves in their
 * world's list, from which Main picks one.
 */
#include "engine/Components.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace engine {

// ---- SpriteRenderer

Vec2 SpriteRenderer::Size() const {
    // A size set by hand wins over the sprite's; without a sprite, size_ is used either way.
    if (has_size_ || !sprite_) return size_;
    return sprite_->Size();
}

Rect SpriteRenderer::LocalBounds() const {
    // The rectangle starts at its lower-left corner, with the pivot at the local origin: size 2 by
    // 4 with pivot (0.5, 0.5) gives (-1, -2, 2, 4).
    const Vec2 s = Size(), p = Pivot();
    return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

void SpriteRenderer::Draw(DrawContext& ctx, const Affine& world, Color tint) const {
    const Color c = tint * color_;
    if (c.a <= 0.001f) return;
    const Rect local = LocalBounds();
    // Without a texture the renderer fills its bounds with the plain colour, which is how the
    // editor's grid lines are drawn.
    if (!sprite_ || !sprite_->texture) {
        ctx.DrawQuad(nullptr, {}, local, world, c);
        return;
    }
    const Sprite& sp = *sprite_;
    if (mode_ != DrawMode::Sliced || !sp.HasBorder()) {
        ctx.DrawQuad(sp.texture.get(), sp.rect, local, world, c, flip_x_, flip_y_);
        return;
    }
    // Nine slices: corners keep their size, edges stretch one way, the centre both.
    const float ppu = sp.pixelsPerUnit;
    const float l = sp.border[0], t = sp.border[1], r = sp.border[2], b = sp.border[3];
    const float sx[4] = {sp.rect.x, sp.rect.x + l, sp.rect.x + sp.rect.w - r, sp.rect.x + sp.rect.w};
    const float sy[4] = {sp.rect.y, sp.rect.y + t, sp.rect.y + sp.rect.h - b, sp.rect.y + sp.rect.h};
    // Borders are in texture pixels; dividing by pixels per unit gives their size in local units.
    float lw = l / ppu, rw = r / ppu, th = t / ppu, bh = b / ppu;
    // A panel smaller than its borders shrinks them evenly.
    if (lw + rw > local.w && lw + rw > 0) {
        // With borders of 3 and 1 on a panel 2 wide, k = 0.5 makes them 1.5 and 0.5, and the
        // centre column vanishes.
        const float k = local.w / (lw + rw);
        lw *= k;
        rw *= k;
    }
    if (th + bh > local.h && th + bh > 0) {
        const float k = local.h / (th + bh);
        th *= k;
        bh *= k;
    }
    const float lx[4] = {local.x, local.x + lw, local.x + local.w - rw, local.x + local.w};
    // Texture rows run down while local y runs up, so these edges descend and a row's height is
    // ly[row] - ly[row + 1].
    const float ly[4] = {local.y + local.h, local.y + local.h - th, local.y + bh, local.y};  // top to bottom
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const Rect dst{lx[col], ly[row + 1], lx[col + 1] - lx[col], ly[row] - ly[row + 1]};
            // Skips slices without area, such as those of a zero border or a centre squeezed out
            // by the shrinking above.
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            ctx.DrawQuad(sp.texture.get(), src, dst, world, c);
        }
}

// ---- Label

void Label::Draw(DrawContext& ctx, const Affine& world, Color tint) const {
    const Color c = tint * color_;
    if (text_.empty() || c.a <= 0.001f || size_ <= 0) return;
    const float scale = ctx.LocalPixelScale(world);
    // The raster is made at the size in real pixels, so text stays sharp under any scale.
    const int px = static_cast<int>(std::lround(size_ * scale));
    if (px < 1) return;
    const int wrap = wrap_ > 0 ? static_cast<int>(std::lround(wrap_ * scale)) : 0;
    // A label being scaled (a popup growing in) keeps its raster while it is sharp enough:
    // drawn smaller than rasterised, down to half, it is only redrawn when it settles.
    // (A wrapped label is redrawn at every size: its line breaks depend on it.)
    const bool sharpEnough = cache_px_ >= px && px * 2 >= cache_px_ && (wrap_ == 0 || cache_px_ == px);
    if (!cache_ || cache_text_ != text_ || !sharpEnough || cache_font_ != font_ || cache_align_ != align_) {
        // Cleared before loading, so a font that fails to load leaves no old text behind.
        cache_.reset();
        auto font = Resources::Instance().LoadFont(font_, px);
        if (!font) return;
        const TextAlign lines = align_ == Align::Left ? TextAlign::Left
                                : align_ == Align::Right ? TextAlign::Right
                                                         : TextAlign::Center;
        cache_ = ctx.Backend().RenderText(*font, text_, wrap, lines);
        cache_text_ = text_;
        cache_px_ = px;
        cache_wrap_ = wrap;
        cache_font_ = font_;
        cache_align_ = align_;
    }
    if (!cache_) return;
    // Uses the raster's own pixel size, not px, so a reused larger raster still comes out at the
    // right local size.
    const float rasterScale = float(cache_px_) / size_;  // raster pixels per local unit
    const float w = float(cache_->Width()) / rasterScale, h = float(cache_->Height()) / rasterScale;
    // Left and right alignment override the horizontal pivot: the text then starts or ends at the
    // node's position.
    float pivotX = pivot_.x;
    if (align_ == Align::Left) pivotX = 0;
    if (align_ == Align::Right) pivotX = 1;
    const Rect local{-pivotX * w, -pivot_.y * h, w, h};
    ctx.DrawQuad(cache_.get(), {0, 0, float(cache_->Width()), float(cache_->Height())}, local, world, c);
}

// ---- BoxCollider

bool BoxCollider::Contains(Vec2 point) const {
    const Node* n = GetNode();
    Affine inv;
    // A transform without an inverse, such as a scale of zero, contains no point.
    if (!n->WorldTransform().Invert(inv)) return false;
    // Testing in local space lets the box follow the node's rotation and scale. Points on the edge
    // count as inside.
    const Vec2 local = inv.Apply(point);
    return std::fabs(local.x - offset_.x) <= size_.x / 2 && std::fabs(local.y - offset_.y) <= size_.y / 2;
}

// ---- Camera

void Camera::Awake() { GetNode()->GetWorld().Cameras().push_back(this); }

void Camera::OnDestroy() {
    auto& list = GetNode()->GetWorld().Cameras();
    // Undoes the registration made in Awake; otherwise the world would keep a pointer to a
    // destroyed camera.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Camera* Camera::Main() {
    World* w = World::Current();
    if (!w) return nullptr;
    // The earliest registered camera that is active wins, so the order in which cameras awake
    // matters.
    for (Camera* c : w->Cameras())
        if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

std::shared_ptr<Tween> Camera::SizeTo(float size, float duration) {
    Camera* self = this;
    NodeRef node = GetNode()->Ref();
    // The tween may outlive the camera, so both functions check the node before using self.
    auto t = Tween::To([self, node] { return node ? self->OrthographicSize() : 0.f; },
                       [self, node](float v) {
                           if (node) self->SetOrthographicSize(v);
                       },
                       size, duration);
    t->SetTarget(GetNode());
    return t;
}

// size_ is half the visible height: with 540 and a design height of 1080, one point is one unit.
float Camera::UnitsPerPoint() const { return 2 * size_ / Screen::DesignHeight(); }

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const Vec3 c = GetNode()->WorldPosition();
    const float k = UnitsPerPoint();
    // Offsets are taken from the screen's centre and y grows upwards. At 0.01 units per point on a
    // 1920-wide design, x = 1060 lies 1 unit right of the camera.
    return {c.x + (screen.x - Screen::DesignWidth() / 2) * k, c.y + (screen.y - Screen::DesignHeight() / 2) * k, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 c = GetNode()->WorldPosition();
    const float k = UnitsPerPoint();
    // The inverse of ScreenToWorldPoint; world z is ignored, and the camera's size must not be
    // zero because k divides.
    return {Screen::DesignWidth() / 2 + (world.x - c.x) / k, Screen::DesignHeight() / 2 + (world.y - c.y) / k};
}

}  // namespace engine
