#pragma once

#include "engine/Components.h"
#include "engine/ui/WidgetSupport.h"

namespace engine::ui {

// Clips its subtree to its rectangle (on screen and for touches).
class RectMask : public Behaviour {
public:
    RectMask() { MarkSubtreeHook(); }
    void BeginSubtree(DrawContext& ctx) override;
    void EndSubtree(DrawContext& ctx) override;
    bool SubtreeHittable(Vec2 canvasPoint) const override;
};

}  // namespace engine::ui
