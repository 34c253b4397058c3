#pragma once
// A picture in a widget's rectangle, simple or nine-sliced, filled in part (bars, countdowns),
// and the grey copies of pictures that disabled widgets show.

#include <memory>

#include "engine/Components.h"
#include "engine/Tween.h"
#include "engine/ui/WidgetSupport.h"

namespace engine::ui {

class Image : public Drawable {
public:
    enum class Type { Simple, Sliced };
    enum class FillMethod { None, Horizontal, Vertical, Radial };

    Image() = default;
    explicit Image(SpritePtr sprite) : sprite_(std::move(sprite)) {}

    const SpritePtr& GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr s) { sprite_ = std::move(s); }
    Color color{};
    void SetType(Type t) { type_ = t; }
    Type GetType() const { return type_; }
    // Fill from 0 to 1. Horizontal fills from the left (fromEnd: the right), vertical from
    // the bottom (fromEnd: the top), radial clockwise from twelve o'clock (fromEnd:
    // anticlockwise). A sliced picture filled horizontally or vertically is drawn shorter
    // with its ends kept (bars).
    void SetFill(FillMethod m, float amount, bool fromEnd = false);
    void SetFillAmount(float amount);
    float FillAmount() const { return fill_; }
    FillMethod GetFillMethod() const { return method_; }
    // Keep the sprite's shape inside the rectangle (letterboxed).
    bool preserveAspect = false;
    // Resizes the rectangle to the sprite's pixel size.
    void SetNativeSize();
    void SetGreyscale(bool on) { grey_ = on; }
    bool Greyscale() const { return grey_; }
    // Without a sprite the image is a solid rectangle of its colour.

    void Awake() override;
    void Draw(DrawContext& ctx, const Affine& world, Color tint) const override;

    // A tween of the fill amount (countdowns, bars).
    TweenPtr FillTo(float amount, float duration);

private:
    SpritePtr sprite_;
    Type type_ = Type::Simple;
    FillMethod method_ = FillMethod::None;
    float fill_ = 1;
    bool from_end_ = false;
    bool grey_ = false;
    // The radial fill's masked copy, remade when the amount changes by a step.
    mutable std::shared_ptr<Texture> radial_;
    mutable int radial_step_ = -1;
    mutable const Sprite* radial_sprite_ = nullptr;
    mutable bool radial_grey_ = false;
};

// A grey copy of a texture (made once, shared while the original lives); the texture
// itself when the renderer cannot read it.
std::shared_ptr<Texture> GreyTexture(const std::shared_ptr<Texture>& texture);
// A sprite cut from the grey copy of its texture.
SpritePtr GreySprite(const SpritePtr& sprite);

}  // namespace engine::ui
