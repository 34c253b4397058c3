#pragma once
// The fixed tables of the daily challenges: what each kind asks for at each tier, its text,
// and the pools their rewards are drawn from. Three challenges of three different kinds
// come each day, easiest first; gold tiles and honey bags join the draw once the player has
// reached the levels that bring them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "player/Profile.h"
#include "utils/ItemBundle.h"
#include "utils/ItemType.h"

namespace Mahjong {

class DailyChallenge {
public:
    static constexpr int TIER_COUNT = 3;
    // Unlocked levels in all from which golden tiles, then honey bags, may be asked for.
    static constexpr std::int32_t LEVELS_FOR_GOLD_TILE = 24;
    static constexpr std::int32_t LEVELS_FOR_SUITCASE = 122;
    // How many different entries of its tier's pool one reward holds.
    static constexpr std::array<int, TIER_COUNT> maxRewardPerTier = {2, 3, 5};

    // The target of a kind at a tier (0 for a tier or kind outside the table).
    static std::int32_t Target(ChallengeType type, std::int32_t tier);
    // "Match 20 tiles"; empty for a value outside the five kinds.
    static std::string GetChallengeText(ChallengeType type, std::int32_t target);
    // The possible reward of a tier, in pool order (empty outside the tiers).
    static const ItemBundle& RewardPool(std::int32_t tier);

    // Three new challenges of tiers 0, 1 and 2, of three different kinds drawn from the
    // shared random helper; `totalUnlockedLevels` opens the golden-tile and honey-bag kinds.
    static std::vector<DailyChallengeItem> GenerateChallenges(std::int32_t totalUnlockedLevels);
    // A reward of the tier: maxRewardPerTier different entries of its pool, drawn in turn.
    static ItemBundle GenerateRewards(std::int32_t tier);
};

}  // namespace Mahjong

namespace Mahjong {

// The daily spin's wheel: its prizes in wheel order, one sector each.
class DailySpin {
public:
    static constexpr int PRIZE_COUNT = 8;
    static const std::array<ItemBundle::Entry, PRIZE_COUNT>& Prizes();
    // A position drawn uniformly from the shared random helper.
    static int DrawPrizePosition();
    // The bundle holding only the prize at a position (empty outside the wheel).
    static ItemBundle PrizeAt(int position);
    // The position of a prize (a bundle of one of the wheel's entries), -1 for any other bundle.
    static int PositionOf(const ItemBundle& prize);
};

}  // namespace Mahjong
