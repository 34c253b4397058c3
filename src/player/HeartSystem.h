#pragma once
// Hearts come back one every 30 minutes up to the cap, also for the time the game was
// closed. The regenerator's pass runs once a second for the whole process: the engine's
// routine runner calls UpdateHeartEverySecond every second, and the pass does its work
// from the moment startMonitoringHeart has been called (PlayerManager.Init).

#include <cstdint>
#include <functional>

#include "player/Profile.h"
#include "utils/Clock.h"
#include "utils/Observable.h"

namespace Mahjong {

class HeartSystem {
public:
    static constexpr TimeSpan NEXT_HEART_INTERVAL = TimeSpan::FromMinutes(30);
    // A countdown that starts further ahead of the clock than this was started while the
    // clock was set wrong; it starts again now, so a clock put right locks no heart out for
    // days. Within it, a clock set back grants nothing until time catches up.
    static constexpr TimeSpan TRUSTED_AHEAD = TimeSpan::FromDays(1);

    // The profile is reached through the accessor on every pass, so a profile replaced in
    // the facade is the one regenerated.
    explicit HeartSystem(std::function<Profile&()> profile) : profile_(std::move(profile)) {}

    // The heart count, refreshed every pass.
    ObservableInt ReactiveHeart{0};
    // Whole seconds until the next heart (or until unlimited hearts end), refreshed every pass.
    ObservableInt RemainedSeconds{0};

    // Starts the routine and runs its first pass at once. Later calls do nothing.
    void startMonitoringHeart();
    bool IsMonitoring() const { return monitoring_; }
    // One pass of the routine; nothing before the routine has been started.
    void UpdateHeartEverySecond();

    TimeSpan GetRemainedTime() const;

private:
    void pass();

    std::function<Profile&()> profile_;
    bool monitoring_ = false;
};

}  // namespace Mahjong
