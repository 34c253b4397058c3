#pragma once
// Players as the screen tests meet them: some levels played, and the daily reward's streak
// on a given day.

#include <cstddef>

#include "player/PlayerManager.h"
#include "utils/Clock.h"

namespace screenstest {

// A player with `unlocked` levels open on the first map (the ones before it with stars), the
// home screen's guides seen and today's daily reward already collected.
inline void Played(int unlocked) {
    Mahjong::PlayerManager& player = Mahjong::PlayerManager::Instance();
    Mahjong::Profile& p = player.GetProfile();
    p.level1SelectTutorialDone = true;
    p.tutorialSpinDone = p.tutorialDailyChallengeDone = p.tutorialFreeGoldVideoAdsDone = true;
    p.showRateAppLevelAt25 = true;
    p.dailyRewardStartDay = Mahjong::Clock::Now().Date();
    p.claimedRewardArray.fill(false);
    p.claimedRewardArray[0] = true;
    player.GetProgress().SetUnlockedLevelsOfMap(0, unlocked);
    for (int l = 1; l < unlocked; ++l) player.GetProgress().SetStarsOfLevel(l, 1 + l % 3);
}

// The streak on its given day (0 for day 1), the days before it collected, today's not.
inline void StreakOnDay(int day) {
    Mahjong::Profile& p = Mahjong::PlayerManager::Instance().GetProfile();
    p.dailyRewardStartDay = Mahjong::Clock::Now().Date() - Mahjong::TimeSpan::FromDays(day);
    for (int i = 0; i < 7; ++i) p.claimedRewardArray[static_cast<std::size_t>(i)] = i < day;
}

}  // namespace screenstest
