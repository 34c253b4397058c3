/*
 * Switches a button between on and off, alone or in a group where turning one on turns the others
 * off. SetIsOn changes the state and look, has the group switch off the rest, then tells the
 * listeners. Toggle and group hold plain pointers to each other, so each one's OnDestroy breaks
 * the link.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine::ui {

void Toggle::Awake() {
    Button::Awake();
    ApplyLook();
}

void Toggle::OnDestroy() {
    if (group_) group_->Remove(this);
    group_ = nullptr;
    Button::OnDestroy();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_ == group) return;
    if (group_) group_->Remove(this);
    group_ = group;
    if (group_) {
        // group_ is already set here, since Add may turn this toggle on and SetIsOn looks at it.
        group_->Add(this);
        if (on_) group_->TurnedOn(this);
    }
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on_ == on) return;
    on_ = on;
    ApplyLook();
    // Done before this toggle's listeners run, so they find the others already off.
    if (on_ && group_) group_->TurnedOn(this);
    if (notify) {
        auto copy = onValueChanged;
        for (auto& fn : copy)
            if (fn) fn(on_);
    }
}

void Toggle::OnClick() {
    // In a group that needs one on, tapping the one that is on changes nothing.
    if (on_ && group_ && !group_->allowSwitchOff) return;
    SetIsOn(!on_);
    Button::OnClick();
}

void Toggle::ApplyLook() {
    if (targetGraphic && (onSprite || offSprite)) {
        targetGraphic->SetSprite(on_ ? onSprite : offSprite);
    }
    if (Node* n = onGraphic.Get()) n->SetActive(on_);
    if (Node* n = offGraphic.Get()) n->SetActive(!on_);
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles_)
        if (t->IsOn()) return t;
    return nullptr;
}

void ToggleGroup::Add(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
    // A group that needs one on gets its first one.
    if (!allowSwitchOff && !ActiveToggle()) t->SetIsOn(true, false);
}

void ToggleGroup::Remove(Toggle* t) {
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), t), toggles_.end());
}

void ToggleGroup::TurnedOn(Toggle* on) {
    // A copy is walked, as listeners may join or leave the group; SetIsOn(false) doesn't call back
    // here.
    for (Toggle* t : std::vector<Toggle*>(toggles_))
        if (t != on && t->IsOn()) t->SetIsOn(false);
}

void ToggleGroup::OnDestroy() {
    for (Toggle* t : toggles_) t->group_ = nullptr;
    toggles_.clear();
}

}  // namespace engine::ui
