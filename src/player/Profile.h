#pragma once
// The player's profile: gold, hearts, the item inventory, the daily features and the
// tutorial flags. A plain record saved whole to "playerInfo"; the field order below is the
// order of the save file.

#include <array>
#include <cstdint>
#include <optional>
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
    DateTime _lifeChangeTimeStamp;  // start of the running heart interval
    DateTime InfiniteHeartEndTime;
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

    bool operator==(const Profile&) const = default;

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
};

}  // namespace Mahjong
