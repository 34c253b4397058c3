#pragma once
// The home screen's status bars: hearts with the time to the next heart (or to the end
// of unlimited hearts), and gold.

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Widgets.h"
#include "player/HeartSystem.h"
#include "utils/Observable.h"

namespace Mahjong::Screens {

class HeartBar : public engine::Behaviour {
public:
    engine::ui::Text* text = nullptr;         // the timer
    engine::ui::Text* textOnHeart = nullptr;  // the heart count on the heart icon
    engine::Node* infiniteIcon = nullptr;     // shown while hearts are unlimited

    // "FULL" at 0; "{n} days" from a day on, "{n} hrs" from an hour on (whole units plus
    // one); otherwise minutes and seconds "04:07".
    static std::string TimerText(int seconds);

    // Follows the heart system's remaining seconds (told at once, then on every change),
    // and the player's hearts and unlimited hearts as they change.
    void Observe(HeartSystem& heartSystem);
    // Shows the current heart count and the timer for a remaining time.
    void Refresh(int seconds);
    void OnDestroy() override { subscriptions_.clear(); }

private:
    std::vector<Subscription> subscriptions_;
};

class GoldBar : public engine::Behaviour {
public:
    engine::ui::Text* text = nullptr;
    void RefreshGold();
    // Shows the gold value (told at once, then on every change) until destroyed.
    void Observe(ObservableInt& gold);
    void OnDestroy() override { subscription_.Dispose(); }

private:
    Subscription subscription_;
};

// Builds the two bars (their template) side by side under parent; the add buttons are
// returned for the owner to bind.
struct StatusBarsView {
    HeartBar* heartBar = nullptr;
    GoldBar* goldBar = nullptr;
    engine::ui::Button* heartAdd = nullptr;
    engine::ui::Button* goldAdd = nullptr;
};
StatusBarsView BuildStatusBars(engine::Node* parent);

}  // namespace Mahjong::Screens
