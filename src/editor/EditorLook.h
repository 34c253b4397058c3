#pragma once
// The editor's look: its fonts, colours and the small builders its panels share (a
// labelled button, a switch with a caption, a number field, a text), all laid out from the
// top-left corner of their parent in design pixels.

#include <functional>
#include <string>

#include "engine/Sprite.h"
#include "engine/ui/Widgets.h"

namespace Mahjong::LevelEditor::Look {

inline constexpr const char* FONT = "fonts/DejaVuSans";
inline constexpr const char* FONT_BOLD = "fonts/DejaVuSans-Bold";
inline constexpr float TEXT_SIZE = 24;
inline constexpr float SMALL_TEXT_SIZE = 20;
inline constexpr engine::Color PANEL_COLOR{0.13f, 0.16f, 0.2f, 0.92f};
inline constexpr engine::Color TEXT_COLOR{0.93f, 0.94f, 0.96f, 1};
inline constexpr engine::Color DIM_TEXT_COLOR{0.65f, 0.7f, 0.76f, 1};
inline constexpr engine::Color BACKGROUND{0.09f, 0.11f, 0.14f, 1};

engine::SpritePtr Widget(const char* name);
// Places a node with its top-left corner at (x, y) from its parent's top-left, y down.
engine::Node* Place(engine::Node* node, float x, float y, float w, float h);
// A solid panel.
engine::Node* Panel(engine::Node* parent, const char* name, float x, float y, float w, float h);
engine::ui::Text* Label(engine::Node* parent, const std::string& text, float x, float y, float w, float h,
                        float size = TEXT_SIZE, engine::ui::Text::HAlign align = engine::ui::Text::HAlign::Left);
engine::Node* Button(engine::Node* parent, const char* sprite, const std::string& label, float x, float y, float w,
                     float h, std::function<void()> onClick);
// A switch with its caption to the right.
engine::ui::Toggle* Switch(engine::Node* parent, const std::string& caption, float x, float y, float w,
                           std::function<void(bool)> changed);
// A number field with its caption to the left.
engine::ui::InputField* Field(engine::Node* parent, const std::string& caption, const std::string& text, float x,
                              float y, float captionWidth, float fieldWidth);

}  // namespace Mahjong::LevelEditor::Look
