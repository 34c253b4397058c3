/*
 * Runs the combo meter as a small cycle. A match or boost starts a fill tween, the tween's end
 * switches draining on, and Update lowers the meter until an empty one resets the whole combo.
 * Meter and multiplier are observables, so tweens, draining and resets reach the HUD through the
 * same subscriptions.
 */
#include "gameplay/ComboSystem.h"

#include <algorithm>

#include "engine/Tween.h"

namespace Mahjong::Gameplay {

ComboSystem::~ComboSystem() { Dispose(); }

bool ComboSystem::IsFilling() const {
    for (const auto& fill : fills_)
        if (fill->IsActive()) return true;
    return false;
}

void ComboSystem::Reset() {
    for (auto& fill : fills_) fill->Kill();
    fills_.clear();
    _isDepleting = false;
    _isBoost = false;
    _meterValue.SetValue(0);
    _multiplier.SetValue(1);
    _comboDepletionRate = DEFAULT_COMBO_DEPLETION_RATE;
}

void ComboSystem::AnimateMeterTo(float target) {
    // Finished fills are dropped here, so the list does not grow with each match.
    std::erase_if(fills_, [](const auto& fill) { return !fill->IsActive(); });
    Mahjong::WeakRef<ComboSystem> weak = self_.Ref();
    auto fill = engine::Tween::To(
        [weak] {
            auto self = weak.Get();
            return self ? self->_meterValue.Value() : 0.0f;
        },
        [weak](float v) {
            if (auto self = weak.Get()) self->_meterValue.SetValue(v);
        },
        target, FILL_SECONDS);
    fill->OnComplete([weak] {
        if (auto self = weak.Get()) self->_isDepleting = true;
    });
    fills_.push_back(fill);
}

void ComboSystem::Restore(float multiplier, float meter, float depletionRate, bool depleting, bool boosting) {
    // Reset comes first because it stops running fills and writes defaults over the fields set
    // below.
    Reset();
    _multiplier.SetValue(multiplier);
    _meterValue.SetValue(meter);
    _comboDepletionRate = depletionRate;
    _isDepleting = depleting;
    _isBoost = boosting;
}

void ComboSystem::IncreaseMeterValue() {
    // At x1, with no draining in between, matches give 0.33, 0.66 and 0.99; the fourth reaches
    // 1.32, which overflows to x2, raises the rate from 0.1 to 0.15 and caps the target at 1.
    float target = _meterValue.Value() +
                   (_multiplier.Value() <= 1.0f ? DEFAULT_COMBO_METER_ADD_VALUE : METER_ADD_VALUE_ABOVE_X1);
    if (target > 1.0f) {
        _comboDepletionRate = std::min(_comboDepletionRate + DEPLETION_RATE_STEP, MAX_DEPLETION_RATE);
        _multiplier.SetValue(std::min(_multiplier.Value() + 1.0f, MAX_MULTIPLIER));
        target = 1.0f;
    }
    AnimateMeterTo(target);
}

void ComboSystem::Boost() {
    _multiplier.SetValue(MAX_MULTIPLIER);
    _isBoost = true;
    _comboDepletionRate = COMBO_DEPLETEION_RATE_WHILE_BOOSTING;
    AnimateMeterTo(1.0f);
}

void ComboSystem::Update(float deltaTime) {
    if (!_isDepleting) return;
    if (_meterValue.Value() > 0) {
        // At rate 0.1 a full meter lasts ten seconds. Clamping at 0 leaves the reset to the next
        // call.
        _meterValue.SetValue(std::max(_meterValue.Value() - _comboDepletionRate * deltaTime, 0.0f));
    } else {
        Reset();
    }
}

void ComboSystem::SubscribeUI(std::function<void(float)> OnMultiplierChange,
                              std::function<void(float)> OnComboMeterChange) {
    subscriptions_.push_back(_multiplier.Subscribe([fn = std::move(OnMultiplierChange)](float v) { fn(v); }));
    subscriptions_.push_back(_meterValue.Subscribe([fn = std::move(OnComboMeterChange)](float v) { fn(v); }));
}

void ComboSystem::Dispose() {
    for (auto& fill : fills_) fill->Kill();
    fills_.clear();
    subscriptions_.clear();
}

}  // namespace Mahjong::Gameplay
