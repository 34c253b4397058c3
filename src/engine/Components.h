#pragma once
// The behaviours the engine draws and hits: sprites, solid rectangles, text labels, box
// colliders, screen-space canvases and the orthographic camera.
//
// World-space drawables are drawn by world depth, far to near (lower z is nearer and is
// drawn in front); at equal depth the node created later is in front. Everything under a
// node with a Canvas is drawn over the world in hierarchy order (a later sibling in
// front), in canvas units: design pixels with the origin at the centre, y up.

#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/Sprite.h"

namespace engine {

class DrawContext;
class Tween;

class Drawable : public Behaviour {
public:
    Drawable() { MarkDrawable(); }
    virtual void Draw(DrawContext& ctx, const Affine& world, Color tint) const = 0;
};

class SpriteRenderer : public Drawable {
public:
    enum class DrawMode { Simple, Sliced };

    SpriteRenderer() = default;
    explicit SpriteRenderer(SpritePtr sprite) : sprite_(std::move(sprite)) {}

    const SpritePtr& GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr s) { sprite_ = std::move(s); }
    // A colour of its own, on top of the node's tint.
    const Color& GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // Simple draws the sprite at its own size (or at Size when set); Sliced stretches a
    // nine-slice sprite to Size keeping its borders.
    void SetDrawMode(DrawMode m) { mode_ = m; }
    DrawMode GetDrawMode() const { return mode_; }
    // World size; without a sprite the renderer draws a solid rectangle of this size.
    void SetSize(Vec2 size) {
        size_ = size;
        has_size_ = true;
    }
    Vec2 Size() const;
    Vec2 Pivot() const { return sprite_ ? sprite_->pivot : pivot_; }
    void SetPivot(Vec2 p) { pivot_ = p; }  // for solid rectangles
    void SetFlip(bool x, bool y) {
        flip_x_ = x;
        flip_y_ = y;
    }
    // Local rectangle covered (for colliders and layout).
    Rect LocalBounds() const;

    void Draw(DrawContext& ctx, const Affine& world, Color tint) const override;

private:
    SpritePtr sprite_;
    Color color_{};
    DrawMode mode_ = DrawMode::Simple;
    Vec2 size_{1, 1};
    bool has_size_ = false;
    Vec2 pivot_{0.5f, 0.5f};
    bool flip_x_ = false, flip_y_ = false;
};

class Label : public Drawable {
public:
    enum class Align { Left, Center, Right };

    Label() = default;
    Label(std::string text, std::string font, float size)
        : text_(std::move(text)), font_(std::move(font)), size_(size) {}

    const std::string& Text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    // A font resource path (without extension) and the height of a line in local units.
    void SetFont(std::string fontPath) { font_ = std::move(fontPath); }
    void SetFontSize(float size) { size_ = size; }
    float FontSize() const { return size_; }
    void SetColor(Color c) { color_ = c; }
    void SetAlign(Align a) { align_ = a; }
    // Wrap at this width in local units (0: only at "\n").
    void SetWrapWidth(float w) { wrap_ = w; }
    // The point of the text block that sits on the node (0.5, 0.5 is the centre).
    void SetPivot(Vec2 p) { pivot_ = p; }

    void Draw(DrawContext& ctx, const Affine& world, Color tint) const override;
    // The size of the text as last drawn, in local units ({0, 0} before it is drawn):
    // layouts and tests measure with it.
    Vec2 DrawnSize() const {
        if (!cache_ || cache_px_ <= 0) return {0, 0};
        const float k = size_ / float(cache_px_);
        return {float(cache_->Width()) * k, float(cache_->Height()) * k};
    }

private:
    std::string text_;
    std::string font_;
    float size_ = 40;
    Color color_{};
    Align align_ = Align::Center;
    float wrap_ = 0;
    Vec2 pivot_{0.5f, 0.5f};
    // The rasterised text, kept while text and pixel size stay the same.
    mutable std::shared_ptr<Texture> cache_;
    mutable std::string cache_text_;
    mutable int cache_px_ = 0, cache_wrap_ = 0;
    mutable std::string cache_font_;
    mutable Align cache_align_ = Align::Center;
};

// A rectangle (size and offset in local units) that the point hit test finds.
class BoxCollider : public Behaviour {
public:
    BoxCollider() { MarkCollider(); }
    BoxCollider(Vec2 size, Vec2 offset = {}) : size_(size), offset_(offset) { MarkCollider(); }
    Vec2 Size() const { return size_; }
    Vec2 Offset() const { return offset_; }
    void SetSize(Vec2 s) { size_ = s; }
    void SetOffset(Vec2 o) { offset_ = o; }
    // Whether a point of the node's parent space (world or canvas units) lies inside.
    bool Contains(Vec2 point) const;

private:
    Vec2 size_{1, 1};
    Vec2 offset_{};
};

// Marks a subtree as screen space. Canvases are drawn after the world, in order of
// sortOrder, then of hierarchy.
class Canvas : public Behaviour {
public:
    Canvas() { MarkCanvas(); }
    int sortOrder = 0;
};

class Camera : public Behaviour {
public:
    // Half the view's height in world units.
    float OrthographicSize() const { return size_; }
    void SetOrthographicSize(float s) { size_ = s > 0.0001f ? s : 0.0001f; }
    Color background = Color::Hex(0x202830);

    // Zooms to a size over a time (a tween whose target is the camera's node).
    std::shared_ptr<Tween> SizeTo(float size, float duration);

    // Screen points (see Input.h) <-> world points on this camera's view.
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    // World units per screen point.
    float UnitsPerPoint() const;

    // The camera the world is drawn with: the active one made first.
    static Camera* Main();

    void Awake() override;
    void OnDestroy() override;

private:
    float size_ = 5;
};

}  // namespace engine
