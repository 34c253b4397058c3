#pragma once
// The combo meter: quick successive matches fill it, and each overflow raises the score
// multiplier by one step up to x10; left alone it drains, and once empty the multiplier
// falls straight back to x1. A star tile boosts it to x10 for ten seconds of draining.
// The multiplier and the meter are observable so that the combo orb redraws itself.

#include <memory>
#include <vector>

#include "utils/Lifeline.h"
#include "utils/Observable.h"

namespace engine {
class Tween;
}

namespace Mahjong::Gameplay {

class ComboSystem {
public:
    static constexpr float DEFAULT_COMBO_DEPLETION_RATE = 0.1f;
    static constexpr float COMBO_DEPLETEION_RATE_WHILE_BOOSTING = 0.1f;
    static constexpr float DEFAULT_COMBO_METER_ADD_VALUE = 0.33f;
    static constexpr float METER_ADD_VALUE_ABOVE_X1 = 1.0f;
    static constexpr float MAX_MULTIPLIER = 10.0f;
    static constexpr float DEPLETION_RATE_STEP = 0.05f;
    static constexpr float MAX_DEPLETION_RATE = 0.6f;
    static constexpr float FILL_SECONDS = 0.3f;

    ComboSystem() = default;
    ~ComboSystem();
    ComboSystem(const ComboSystem&) = delete;
    ComboSystem& operator=(const ComboSystem&) = delete;

    float Multiplier() const { return _multiplier.Value(); }
    void SetMultiplier(float value) { _multiplier.SetValue(value); }
    float MeterValue() const { return _meterValue.Value(); }
    void SetMeterValue(float value) { _meterValue.SetValue(value); }
    float DepletionRate() const { return _comboDepletionRate; }
    bool IsDepleting() const { return _isDepleting; }
    bool IsBoosting() const { return _isBoost; }
    // A fill animation is running.
    bool IsFilling() const;

    // Idle: not depleting, not boosting, meter 0, x1, rate 0.1. Running fill
    // animations are stopped so that they cannot refill a reset meter.
    void Reset();
    // The meter as a level in play left it: no fill running, the rest as saved.
    void Restore(float multiplier, float meter, float depletionRate, bool depleting, bool boosting);
    // One match's worth of meter.
    void IncreaseMeterValue();
    // The star tile: x10 and a full meter draining at the boost rate.
    void Boost();
    // Drains the meter; the controller skips it while paused or while an item plays.
    void Update(float deltaTime);
    // Both callbacks hear the current value at once, then every change.
    void SubscribeUI(std::function<void(float)> OnMultiplierChange, std::function<void(float)> OnComboMeterChange);
    // Ends both subscriptions and every running fill (scene unload).
    void Dispose();

private:
    void AnimateMeterTo(float target);

    ObservableFloat _multiplier{1.0f};
    ObservableFloat _meterValue{0.0f};
    float _comboDepletionRate = DEFAULT_COMBO_DEPLETION_RATE;
    bool _isDepleting = false;
    bool _isBoost = false;
    std::vector<std::shared_ptr<engine::Tween>> fills_;
    std::vector<Subscription> subscriptions_;
    // Fill animations hold this weakly, so a fill finishing after the meter is gone does
    // nothing.
    Mahjong::Lifeline<ComboSystem> self_{this};
};

}  // namespace Mahjong::Gameplay
