/*
 * Works on the node's own alpha: SetAlpha clamps to 0..1, and FadeTo runs a tween on that node.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine::ui {

float CanvasGroup::Alpha() const { return GetNode()->Alpha(); }
void CanvasGroup::SetAlpha(float a) { GetNode()->SetAlpha(std::clamp(a, 0.f, 1.f)); }
TweenPtr CanvasGroup::FadeTo(float alpha, float duration) { return Tween::Fade(GetNode(), alpha, duration); }

}  // namespace engine::ui
