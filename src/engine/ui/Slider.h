#pragma once

#include <functional>
#include <vector>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/WidgetSupport.h"

namespace engine::ui {

// A value between min and max set by dragging along the rectangle: a fill image and a
// handle node follow it.
class Slider : public Behaviour {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    std::vector<std::function<void(float)>> onValueChanged;
    Image* fill = nullptr;
    NodeRef handle;
    bool interactable = true;

    float Value() const { return value_; }
    void SetValue(float v, bool notify = true);
    float NormalizedValue() const;

    void Awake() override { RefreshVisuals(); }
    bool OnPointerDown(PointerEvent& e) override;
    bool OnPointerMove(PointerEvent& e) override;
    bool OnPointerUp(PointerEvent&) override { return true; }

private:
    void SetFromScreen(Vec2 screen);
    void RefreshVisuals();
    float value_ = 0;
};

}  // namespace engine::ui
