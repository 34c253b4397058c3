/*
 * Turns pointer events into clicks and shows the matching look. A press is remembered on pointer
 * down, followed while the pointer moves and becomes OnClick on release if the pointer still
 * counts as on the button. An enclosing scroll view is told of the same events and can cancel the
 * press by starting a drag. pressed_ follows the gesture, look_pressed_ what is shown, so sliding
 * off lifts the look without ending the press.
 */
#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

using detail::EnsureRectAndCollider;

void Button::Awake() {
    Node* n = GetNode();
    EnsureRectAndCollider(n);
    if (!targetGraphic) targetGraphic = n->Get<Image>();
    rest_scale_ = n->LocalScale();
}

void Button::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) {
        // Dropping the press here means that a finger already down no longer clicks when it lifts.
        pressed_ = false;
        SetPressedLook(false);
    }
    // Still needed after SetPressedLook, which returns early when the button wasn't shown pressed.
    RefreshLook();
}

void Button::RefreshLook() {
    if (!targetGraphic) return;
    // The picture is noted before the first swap; later the graphic may already carry the pressed
    // or disabled one.
    if (!normal_sprite_known_) {
        normal_sprite_ = targetGraphic->GetSprite();
        normal_sprite_known_ = true;
    }
    if (!interactable_) {
        targetGraphic->color = disabledColor;
        if (disabledSprite) targetGraphic->SetSprite(disabledSprite);
    } else if (look_pressed_) {
        targetGraphic->color = pressedColor;
        if (pressedSprite) targetGraphic->SetSprite(pressedSprite);
    } else {
        targetGraphic->color = normalColor;
        // Without swap pictures the sprite is left alone, so one set from outside stays.
        if (pressedSprite || disabledSprite) targetGraphic->SetSprite(normal_sprite_);
    }
}

void Button::SetPressedLook(bool on) {
    // Pressing twice would otherwise record the shrunken scale as the resting one: 1, then 0.94,
    // then about 0.88.
    if (look_pressed_ == on) return;
    Node* n = GetNode();
    if (on) {
        rest_scale_ = n->LocalScale();
        n->SetLocalScale({rest_scale_.x * pressedScale, rest_scale_.y * pressedScale, rest_scale_.z});
    } else {
        n->SetLocalScale(rest_scale_);
    }
    look_pressed_ = on;
    RefreshLook();
}

bool Button::OnPointerDown(PointerEvent& e) {
    if (!interactable_ || !GroupsAllowInteraction(GetNode())) return true;  // a disabled button still covers
    pressed_ = true;
    inside_ = true;
    press_at_ = e.position;
    SetPressedLook(true);
    if (auto* sv = ScrollViewAbove(GetNode())) sv->ChildPress(e);
    return true;
}

bool Button::OnPointerMove(PointerEvent& e) {
    if (auto* sv = ScrollViewAbove(GetNode())) {
        sv->OnPointerMove(e);
        // Once the view scrolls, the press is over for good, and moving back onto the button
        // doesn't revive it.
        if (sv->Dragging()) {
            pressed_ = false;
            SetPressedLook(false);
            return true;
        }
    }
    if (!pressed_) return true;
    inside_ = StillOn(e.position);
    SetPressedLook(inside_);
    return true;
}

bool Button::OnPointerUp(PointerEvent& e) {
    ScrollView* sv = ScrollViewAbove(GetNode());
    // The scroll view gets its release even when its drag has cancelled the press.
    if (sv) sv->OnPointerUp(e);
    if (!pressed_) return true;
    pressed_ = false;
    SetPressedLook(false);
    // Asked again because a group may have been switched off while the finger was down.
    if (!interactable_ || !GroupsAllowInteraction(GetNode())) return true;
    if (StillOn(e.position)) OnClick();
    return true;
}

bool Button::StillOn(Vec2 p) const {
    const float dx = p.x - press_at_.x, dy = p.y - press_at_.y;
    // Either test is enough. With tapSlop 20, a move of (12, 16) gives 144 + 256 = 400 and just
    // counts as unmoved.
    return dx * dx + dy * dy <= tapSlop * tapSlop || ScreenPointOnNode(GetNode(), p);
}

void Button::Click() {
    if (interactable_ && GroupsAllowInteraction(GetNode())) OnClick();
}

void Button::OnClick() {
    auto copy = listeners_;  // a listener may change the list
    for (auto& fn : copy)
        if (fn) fn();
}

void Button::OnDestroy() { listeners_.clear(); }

}  // namespace engine::ui
