#pragma once
// The player's profile: gold, hearts, the item inventory, the daily features and the
// tutorial flags. A plain record saved whole to "playerInfo"; the field order below is the
// order of the save file.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "player/Constant.h"
#include "utils/Clock.h"
#include "utils/ItemBundle.h"
#include "utils/ItemType.h"

namespace Mahjong {

// One of today's three daily challenges.
struct DailyChallengeItem {
    ChallengeType challengeType = ChallengeType::MatchTile;
    std::int32_t tier = 0;
    std::int32_t current = 0;
    std::int32_t target = 0;
    bool claimed = false;

    bool operator==(const DailyChallengeItem&) const = default;
};

struct Profile {
    std::int32_t Gold = Constant::DEFAULT_GOLD;
    std::int32_t Heart = Constant::DEFAULT_HEART;
    std::int32_t MaxHeart = Constant::DEFAULT_MAX_HEART;
    // Both in UTC (saves before version 2 held local time): a trip moves no countdown.
    DateTime _lifeChangeTimeStamp;  // start of the running heart interval
    DateTime InfiniteHeartEndTime;
    // Local calendar dates of the daily features.
    ItemBundle Inventory = NewInventory();
    std::optional<std::vector<DailyChallengeItem>> currentChallenges;
    DateTime lastTimeChallenge;
    bool unlockSpin = false;
    bool claimSpin = false;
    DateTime lastTimeSpin;
    DateTime dailyRewardStartDay;
    std::array<bool, 7> claimedRewardArray{};
    bool level1SelectTutorialDone = false;
    bool level5InGameItemTutorialDone = false;
    bool level13IngameItemTimeTutorialDone = false;
    bool level4WatchAdsTutorialDone = false;
    bool tutorialFreeItemShuffleDone = false;
    bool tutorialFreeItemTimeDone = false;
    bool tutorialFreeItemBombDone = false;
    bool tutorialSpinDone = false;
    bool tutorialDailyChallengeDone = false;
    bool tutorialFreeGoldVideoAdsDone = false;
    bool tutorialFreeHeartVideoAdsDone = false;
    bool tutorialUnlockMapDone = false;
    bool showRateAppLevelAt25 = false;
    // The daily spin's prize from the moment it is drawn (the wheel's popup opens) until it
    // is granted (the wheel stops, or the next start when the game ended on the way); empty
    // when none. Saves without it read as none.
    ItemBundle pendingSpinPrize;

    bool operator==(const Profile&) const = default;

    // The ranges the game keeps the fields in. Grants stop at the largest gold, count and
    // cap, so that no play leaves them; hearts lie between none and the cap, the cap never
    // falls below the first cap, and there are at most the day's three challenges.
    static constexpr std::int32_t MAX_GOLD = 999'999'999;
    static constexpr std::int32_t MAX_ITEM_COUNT = 999'999'999;
    static constexpr std::int32_t MAX_HEART_CAP = 999;
    static constexpr std::int32_t MAX_CHALLENGE_TARGET = 1'000'000;
    // The first field outside its range, told as "<field> <value> ...", or nothing.
    std::optional<std::string> OutOfRange() const;

    // Every item type with the default count, in value order.
    static ItemBundle NewInventory();

    DateTime LifeChangeTimeStamp() const { return _lifeChangeTimeStamp; }
    void SetLifeChangeTimeStamp(DateTime t) { _lifeChangeTimeStamp = t; }

    // Gold and inventory. The refusals (false) change nothing.
    std::int32_t GetItemAmount(ItemType type) const;
    bool AddItem(ItemType type, std::int32_t amount);
    bool ConsumeItem(ItemType type, std::int32_t amount);
    bool SpendGold(std::int32_t amount);
    bool AddGold(std::int32_t amount);

    // Hearts; "now" is the core's wall clock.
    bool SpendHeart(std::int32_t amount);
    bool AddHeart(std::int32_t amount);
    void RefillHeart();
    void IncMaxHeart();
    void ActivateInfiniteHeart(TimeSpan span);
    bool isInfiniteHeart() const;
    TimeSpan getRemainedTimeInfiniteHeart() const;

    // The daily reward streak. The index is the whole number of calendar days from the
    // streak's day 1 to today (local dates); a streak never started gives a very large index.
    static constexpr std::int64_t DAILY_REWARD_DAYS = 7;
    std::int64_t DailyRewardIndex() const;
    bool currentDateIsConsecutiveDay() const;
    // A missed day or a finished day 7 starts again; a clock set back before the streak's
    // first day does not (see PlayerManager::CheckShowDailyReward).
    bool shouldResetDailyReward() const;
    void resetDailyReward();
    // Today's reward is not claimed yet; false outside the streak's seven days.
    bool CheckShowDailyReward() const;
    // Marks today claimed and gives today's index; -1 (and nothing marked) outside the streak.
    std::int32_t ClaimDailyReward();
};

}  // namespace Mahjong
