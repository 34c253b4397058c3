#pragma once

#include <functional>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/ui/WidgetSupport.h"

namespace engine::ui {

// An invisible rectangle that takes every touch on it, so nothing behind reacts (a
// popup's backdrop, a tutorial's cover).
class TouchBlocker : public Behaviour {
public:
    // Makes one stretched over the parent, as its last child.
    static TouchBlocker* Create(Node* parent);
    std::function<void()> onTouched;  // a press on it (close-on-tap backdrops)
    void Awake() override;
    bool OnPointerDown(PointerEvent&) override {
        if (onTouched) onTouched();
        return true;
    }
    bool OnPointerUp(PointerEvent&) override { return true; }
    bool OnPointerMove(PointerEvent&) override { return true; }
};

}  // namespace engine::ui
