#pragma once
// A screen that shows every widget in the game's own art (the picture in docs/widgets.png).

#include "engine/Node.h"

namespace uitest {

// Builds the gallery under a new canvas; returns the canvas.
engine::Node* BuildWidgetGallery();

}  // namespace uitest
