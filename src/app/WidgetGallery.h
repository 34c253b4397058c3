#pragma once
// A screen that shows every widget in the game's own art ("mahjong --scene WidgetGallery",
// and the picture in docs/widgets.png).

#include "engine/Node.h"

namespace Mahjong::App {

// Builds the gallery under a new canvas; returns the canvas.
engine::Node* BuildWidgetGallery();

}  // namespace Mahjong::App
