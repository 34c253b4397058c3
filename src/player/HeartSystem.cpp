/*
 * Regenerates hearts from the time elapsed since the profile's stamp. Once monitoring has started,
 * a pass may move the stamp and the count in the profile, then publishes the count and the
 * remaining time. The result stays in memory until the profile's owner saves it.
 */
#include "player/HeartSystem.h"

#include <algorithm>
#include <limits>

namespace Mahjong {

void HeartSystem::startMonitoringHeart() {
    if (monitoring_) return;
    monitoring_ = true;
    pass();
}

void HeartSystem::UpdateHeartEverySecond() {
    if (monitoring_) pass();
}

void HeartSystem::pass() {
    Profile& profile = profile_();
    ReactiveHeart.SetValue(profile.Heart);
    const DateTime now = Clock::UtcNow();
    if (profile.Heart < profile.MaxHeart && profile.LifeChangeTimeStamp() - now > TRUSTED_AHEAD)
        profile.SetLifeChangeTimeStamp(now);
    const TimeSpan elapsed = now - profile.LifeChangeTimeStamp();
    if (profile.Heart < profile.MaxHeart) {
        // Whole intervals since the stamp; a clock set backwards gives none.
        const std::int64_t n = elapsed.ticks / NEXT_HEART_INTERVAL.ticks;
        if (n >= 1) {
            // With 2 hearts of 5 and 95 minutes gone, n is 3 and the count becomes 5. The 64-bit
            // sum cannot overflow before the cap applies.
            const std::int64_t hearts = std::min<std::int64_t>(profile.MaxHeart,
                                                               static_cast<std::int64_t>(profile.Heart) + n);
            profile.Heart = static_cast<std::int32_t>(hearts);
            ReactiveHeart.SetValue(profile.Heart);
            profile.SetLifeChangeTimeStamp(now);
        }
    }
    // Computed after the stamp may have moved, so the countdown already belongs to the next heart.
    const std::int64_t seconds = GetRemainedTime().WholeSeconds();
    RemainedSeconds.SetValue(static_cast<std::int32_t>(std::clamp<std::int64_t>(
        seconds, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
}

TimeSpan HeartSystem::GetRemainedTime() const {
    const Profile& profile = profile_();
    if (profile.isInfiniteHeart()) return profile.getRemainedTimeInfiniteHeart();
    if (profile.Heart >= profile.MaxHeart) return TimeSpan::Zero();
    return (profile.LifeChangeTimeStamp() + NEXT_HEART_INTERVAL) - Clock::UtcNow();
}

}  // namespace Mahjong
