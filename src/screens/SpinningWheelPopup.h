#pragma once
// The daily spin: a wheel of eight prizes that turns once, slowing to rest on the prize
// drawn when the spin button is pressed, and hands that prize to the home screen.

#include <functional>
#include <string>
#include <vector>

#include "screens/BasicPopup.h"
#include "utils/ItemBundle.h"

namespace Mahjong::Screens {

// The turning disc. A turn of `duration` seconds ends exactly on the sector of the drawn
// position after `numRoundSpin` whole turns, easing out (t × (2 − t)).
class SpinningWheel : public engine::Behaviour {
public:
    engine::Node* Wheel = nullptr;
    int PrizesCount = 16;
    bool SpinToLeft = true;
    bool IsPointer = false;
    std::function<void(int)> OnFinishSpinning;
    int numRoundSpin = 10;
    float duration = 10.0f;

    void StartSpin(int position);
    void Update(float deltaTime) override;
    bool IsSpinning() const { return start; }
    float ValueAngle() const { return valueAngle; }
    static float Ease(float t) { return t * (2 - t); }

private:
    float time = 0;
    float originAngle = 0;
    float valueAngle = 0;
    int prizeIndex = 0;
    bool start = false;
};

// One prize's label on the disc: its count and its picture.
class SpinWheelPrizeItem : public engine::Behaviour {
public:
    engine::ui::Text* text = nullptr;
    engine::ui::Image* image = nullptr;
    static SpinWheelPrizeItem* Create(const std::function<engine::Node*(engine::Node*)>& labelTemplate,
                                      const std::string& text, engine::SpritePtr picture, engine::Node* parent);
};

class SpinningWheelPopup : public BasicPopup {
public:
    SpinningWheel* spinWheel = nullptr;
    engine::ui::Button* buttonSpin = nullptr;
    engine::Node* prizesParent = nullptr;
    // Builds one prize label under the given parent.
    std::function<engine::Node*(engine::Node*)> prizeItemTemplate;
    std::vector<ItemBundle> _prizes;
    std::vector<SpinWheelPrizeItem*> prizeItems;
    // Set by the home screen: the prize once the wheel has stopped.
    std::function<void(const ItemBundle&)> OnFinishSpinning;

    static SpinningWheelPopup* Show(engine::Node* parent);
    void Init() override;
    void loadPrize();
    void onSpinClick();
    // Turns to a given position (the button draws one).
    void SpinTo(int position);
    void onFinishSpinning(int position);
    // The turn cannot be left half-way: the back key waits for the prize.
    void OnBackBtn() override {}
};

}  // namespace Mahjong::Screens
