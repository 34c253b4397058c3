#pragma once

#include <functional>
#include <vector>

#include "engine/Components.h"
#include "engine/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/WidgetSupport.h"

namespace engine::ui {

// Clicks when pressed and released on it; a press dragged off and released elsewhere does
// nothing. A finger that has not moved from where it pressed is still on the button, even
// when the button moved under it (a popup still coming in): a quick tap is never lost. While held it shows a pressed
// look (smaller, darker), and a disabled button a faded one and takes no touches. Inside a scroll view a drag scrolls
// instead of clicking.
class Button : public Behaviour {
public:
    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void SetInteractable(bool on);
    bool Interactable() const { return interactable_; }
    bool Pressed() const { return pressed_; }
    // Clicks as if tapped (tests, keyboard).
    void Click();

    // The look: the image tinted (and a picture swapped in when given) while pressed or disabled.
    Image* targetGraphic = nullptr;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.75f};
    float pressedScale = 0.94f;
    float tapSlop = 20;  // screen points a finger may move and still be where it pressed
    SpritePtr pressedSprite, disabledSprite;

    void Awake() override;
    bool OnPointerDown(PointerEvent& e) override;
    bool OnPointerMove(PointerEvent& e) override;
    bool OnPointerUp(PointerEvent& e) override;
    void OnDestroy() override;

protected:
    virtual void OnClick();
    void RefreshLook();

private:
    void SetPressedLook(bool on);
    bool StillOn(Vec2 screenPoint) const;
    std::vector<std::function<void()>> listeners_;
    bool interactable_ = true;
    bool pressed_ = false;
    Vec2 press_at_{};
    bool inside_ = false;
    bool look_pressed_ = false;
    Vec3 rest_scale_{1, 1, 1};
    SpritePtr normal_sprite_;
    bool normal_sprite_known_ = false;
};

}  // namespace engine::ui
