#pragma once
// The widgets screens and popups are made of. Each is a behaviour on a node that has a
// RectTransform (added when missing) and draws or reacts inside its rectangle; they live
// under a Canvas (screen space, design pixels).
//
//   Node* ok = ui::CreateButton(panel, widgets->Get("buttonGreen"), "OK", [] { Close(); });
//   ui::RectTransform::On(ok)->SetSize({360, 130});
//   auto* bar = ui::AddImage(ui::CreateNode("Bar", hud), fillSprite);
//   bar->SetFill(ui::Image::FillMethod::Horizontal, 0.4f);
//
// Pictures drawn by widgets are one texture pixel per design pixel (SetNativeSize gives
// the sprite's own size); nine-slice borders keep their pixel size.
//
// One header and one source per widget; this header brings them all and the ready-made
// pieces built from them.

#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Grayscale.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchBlocker.h"
#include "engine/ui/WidgetSupport.h"

namespace engine::ui {

Image* AddImage(Node* node, SpritePtr sprite, Image::Type type = Image::Type::Simple);
Text* AddText(Node* node, std::string text, float size, Color color = Color::White());
// A button with a background picture (sliced when it has borders) and a label (may be empty).
Node* CreateButton(Node* parent, SpritePtr background, std::string label, std::function<void()> onClick);
// A toggle showing one picture when on and another when off.
Node* CreateToggle(Node* parent, SpritePtr onSprite, SpritePtr offSprite, bool on,
                   std::function<void(bool)> changed = nullptr);
Node* CreateInputField(Node* parent, SpritePtr background, std::string placeholder,
                       InputField::ContentType type = InputField::ContentType::Standard);
Node* CreateSlider(Node* parent, SpritePtr track, SpritePtr fill, SpritePtr knob, float value);

}  // namespace engine::ui
