/*
 * Maps a press or drag along the rectangle to a value and shows it. Both pointer handlers go
 * through SetFromScreen to SetValue, which limits the value, moves the fill and handle, then tells
 * the listeners. The visuals follow NormalizedValue, so they show the value after rounding, not
 * the raw pointer position.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace engine::ui {

using detail::NodeRect;

float Slider::NormalizedValue() const {
    if (maxValue <= minValue) return 0;
    return (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetValue(float v, bool notify) {
    if (!std::isfinite(v)) return;
    // std::clamp needs its low bound first, so swapped limits are sorted.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    RefreshVisuals();
    if (changed && notify) {
        auto copy = onValueChanged;
        for (auto& fn : copy)
            if (fn) fn(value_);
    }
}

void Slider::RefreshVisuals() {
    const float t = NormalizedValue();
    if (fill) fill->SetFill(Image::FillMethod::Horizontal, t);
    if (Node* h = handle.Get())
        if (auto* rt = h->Get<RectTransform>()) {
            rt->SetAnchors({t, 0}, {t, 1});
            rt->SetAnchoredPosition({0, 0});
        }
}

void Slider::SetFromScreen(Vec2 screen) {
    const Node* n = GetNode();
    Affine inv;
    if (!n->WorldTransform().Invert(inv)) return;
    const Vec2 local = inv.Apply(ScreenToSpace(n, screen));
    const Rect r = NodeRect(n);
    if (r.w <= 0) return;
    const float t = std::clamp((local.x - r.x) / r.w, 0.f, 1.f);
    // With limits 10 and 20, a press a quarter of the way along gives 12.5, or 13 with
    // wholeNumbers.
    SetValue(minValue + t * (maxValue - minValue));
}

bool Slider::OnPointerDown(PointerEvent& e) {
    if (interactable && GroupsAllowInteraction(GetNode())) SetFromScreen(e.position);
    return true;
}

bool Slider::OnPointerMove(PointerEvent& e) {
    if (interactable && GroupsAllowInteraction(GetNode())) SetFromScreen(e.position);
    return true;
}

}  // namespace engine::ui
