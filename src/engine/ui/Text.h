#pragma once
// Text in a widget's rectangle, with inline pictures: its tokenizer and layout are in Text.cpp.

#include <memory>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/ui/WidgetSupport.h"

namespace engine::ui {

// Text in a rectangle: a TTF font at a size (the line height in design pixels), colour,
// horizontal and vertical alignment, wrapping at the rectangle's width, an outline or a
// shadow, line breaks at "\n", and inline pictures written as <sprite name="GoldSprite">
// (from the text's sprite atlas, "UI/Icons" unless set; <sprite atlas="UI/Widgets"
// name="btnAdd"> picks another) drawn a line high.
class Text : public Drawable {
public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };

    Text() = default;
    Text(std::string text, float size) : text_(std::move(text)), size_(size) {}

    const std::string& GetText() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    void SetFont(std::string path) { font_ = std::move(path); }
    const std::string& FontPath() const { return font_; }
    void SetSize(float s) { size_ = s; }
    float Size() const { return size_; }
    Color color{};
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wrap = true;
    // Outline of that many design pixels (0: none), drawn behind the glyphs.
    float outlineWidth = 0;
    Color outlineColor = Color::Black();
    // A drop shadow at an offset in design pixels (0, 0: none).
    Vec2 shadowOffset{0, 0};
    Color shadowColor{0, 0, 0, 0.5f};
    void SetSpriteAtlas(std::string path) { atlas_ = std::move(path); }
    void SetGreyscale(bool on) { grey_ = on; }

    // The size the text takes at its size and the rectangle's wrap width, in design pixels
    // (measured at one pixel per unit).
    Vec2 PreferredSize() const;

    void Awake() override;
    void Draw(DrawContext& ctx, const Affine& world, Color tint) const override;

private:
    struct Piece {
        std::shared_ptr<Texture> texture, outline;
        SpritePtr sprite;
        float x = 0, y = 0, w = 0, h = 0;  // raster pixels from the block's top-left
    };
    void Layout(DrawContext& ctx, int px, int wrapPx) const;
    std::string text_;
    std::string font_;
    float size_ = 48;
    std::string atlas_ = "UI/Icons";
    bool grey_ = false;
    mutable std::vector<Piece> pieces_;
    mutable float block_w_ = 0, block_h_ = 0, content_w_ = 0;
    mutable std::string cache_key_;
    mutable int cache_px_ = 0;
};

}  // namespace engine::ui
