#pragma once

#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/WidgetSupport.h"

namespace engine::ui {

// Opacity over a whole subtree (the node's alpha, which multiplies down the tree), and
// whether its widgets react and its nodes take touches.
class CanvasGroup : public Behaviour {
public:
    CanvasGroup() { MarkSubtreeHook(); }
    float Alpha() const;
    void SetAlpha(float a);
    bool interactable = true;
    bool blocksRaycasts = true;
    TweenPtr FadeTo(float alpha, float duration);
    bool SubtreeHittable(Vec2) const override { return blocksRaycasts; }
};

}  // namespace engine::ui
