#pragma once
// Small builders shared by the popup templates: the game's widget and icon art, panels
// with a title ribbon, buttons with a click sound, labels in the popups' colours.

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Widgets.h"

namespace Mahjong::Screens::Kit {

// Colours of the popups: dark brown body text on the cream panel, cream titles.
inline constexpr std::uint32_t kBodyText = 0x5a3b22;
inline constexpr std::uint32_t kTitleText = 0xfff6dc;
inline constexpr std::uint32_t kTitleOutline = 0x7a3b0c;

engine::SpritePtr Widget(const char* name);
engine::SpritePtr Icon(const char* name);
// The inline gold coin of a text ("<sprite name=GoldSprite>").
std::string GoldTag();

// A node with a rectangle of the given size, centred at `at` of the parent's rectangle
// (anchored at its centre).
engine::Node* Place(engine::Node* n, engine::Vec2 size, engine::Vec2 at);
engine::Node* Box(const char* name, engine::Node* parent, engine::Vec2 size, engine::Vec2 at);
engine::ui::Image* Picture(const char* name, engine::Node* parent, engine::SpritePtr sprite, engine::Vec2 size,
                           engine::Vec2 at, bool sliced = false);
engine::ui::Text* Label(const char* name, engine::Node* parent, const std::string& text, float size,
                        engine::Vec2 boxSize, engine::Vec2 at, std::uint32_t color = kBodyText);
// An outlined cream title.
engine::ui::Text* Title(engine::Node* parent, const std::string& text, engine::Vec2 boxSize, engine::Vec2 at,
                        float size = 72);
// A sliced button with a label (or a round icon button with an empty label); it carries a
// ButtonSound so a press clicks.
engine::ui::Button* MakeButton(const char* name, engine::Node* parent, engine::SpritePtr sprite,
                               const std::string& label, engine::Vec2 size, engine::Vec2 at, float labelSize = 56);
// The label inside a button made by MakeButton.
engine::ui::Text* ButtonLabel(engine::Node* button);

// The standard popup frame: a full-screen root with the dimming overlay (which takes every
// touch) and the panel (`PopupRect`, with a group-opacity control) of the given size.
struct Frame {
    engine::Node* root = nullptr;
    engine::Node* overlay = nullptr;
    engine::Node* panel = nullptr;
    engine::ui::Image* face = nullptr;
};
Frame MakeFrame(const char* name, engine::Node* parent, engine::Vec2 panelSize, engine::Vec2 at = {0, 0},
                float overlayAlpha = 0.8f, const char* faceSprite = "popupFrame");
// Puts the popup's behaviour on a frame and tells it its panel and overlay, which its
// entrance and exit animate.
template <typename Popup>
Popup* AttachPopup(const Frame& f) {
    auto* popup = f.root->template AddBehaviour<Popup>();
    popup->PopupRect = f.panel;
    popup->PopupBackOverlay = f.overlay;
    return popup;
}
// A ribbon with a title across the top edge of a panel.
engine::ui::Text* Ribbon(engine::Node* panel, const std::string& text, float width = 720);

}  // namespace Mahjong::Screens::Kit
