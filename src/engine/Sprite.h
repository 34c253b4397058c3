#pragma once
// A sprite: a rectangle of a texture with a pivot and a size in world units.

#include <array>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Platform.h"

namespace engine {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;                  // in texture pixels, from the top-left of the picture
    Vec2 pivot{0.5f, 0.5f};     // fraction of the size, y measured from the bottom
    float pixelsPerUnit = 100;  // world size = pixels / pixelsPerUnit
    std::array<float, 4> border{0, 0, 0, 0};  // nine-slice: left, top, right, bottom pixels

    Vec2 Size() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
    bool HasBorder() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
