#pragma once

#include <functional>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetSupport.h"

namespace engine::ui {

class ToggleGroup;

// A button that is on or off. Its on and off looks are a picture each on the target
// graphic, or a node shown only when on (a check mark).
class Toggle : public Button {
public:
    bool IsOn() const { return on_; }
    // notify: call the listeners (and the group) when the state changes.
    void SetIsOn(bool on, bool notify = true);
    std::vector<std::function<void(bool)>> onValueChanged;
    SpritePtr onSprite, offSprite;
    NodeRef onGraphic;  // shown when on
    NodeRef offGraphic;  // shown when off
    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const { return group_; }

    void Awake() override;
    void OnDestroy() override;

protected:
    void OnClick() override;

private:
    friend class ToggleGroup;
    void ApplyLook();
    bool on_ = false;
    ToggleGroup* group_ = nullptr;
};

// At most one of its toggles is on at a time (exactly one unless switching off is allowed).
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;
    Toggle* ActiveToggle() const;
    const std::vector<Toggle*>& Toggles() const { return toggles_; }
    void OnDestroy() override;

private:
    friend class Toggle;
    void Add(Toggle* t);
    void Remove(Toggle* t);
    void TurnedOn(Toggle* t);
    std::vector<Toggle*> toggles_;
};

}  // namespace engine::ui
