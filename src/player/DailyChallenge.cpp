/*
 * Looks up and draws the daily challenges, their rewards and the prizes of the daily spin from
 * tables fixed in the code. Generating challenges picks a kind for each tier and reads its target
 * from the challenge table; generating a reward draws entries from that tier's pool. Both draw
 * without repeats by erasing what was picked from a local list. The spin works by position: one
 * call draws an index, others turn it into a bundle and back. A tier, kind or position outside the
 * tables gives zero, an empty result or -1.
 */
#include "player/DailyChallenge.h"

#include "utils/RandomUtils.h"

namespace Mahjong {
namespace {

using com::tarnwick::utils::RandomUtils;

struct ChallengeRow {
    ChallengeType type;
    std::array<std::int32_t, DailyChallenge::TIER_COUNT> targets;
    const char* text;  // "{0}" stands for the target
};

constexpr std::array<ChallengeRow, CHALLENGE_TYPE_COUNT> kChallenges = {{
    {ChallengeType::MatchTile, {10, 20, 30}, "Match {0} tiles"},
    {ChallengeType::RescueBear, {6, 10, 20}, "Rescue {0} gummy bears"},
    {ChallengeType::MatchGoldTile, {5, 10, 20}, "Match {0} golden tiles"},
    {ChallengeType::PackSuitcase, {3, 6, 12}, "Pack {0} honey bag"},
    {ChallengeType::CollectStars, {12, 15, 21}, "Collect {0} stars"},
}};

// Searches by the type field, so the order of the rows is free. Callers must handle null, the
// answer for a type without a row.
const ChallengeRow* rowOf(ChallengeType type) {
    for (const auto& row : kChallenges)
        if (row.type == type) return &row;
    return nullptr;
}

ItemBundle pool(std::int32_t items, std::int32_t gold) {
    return ItemBundle{{ItemType::Light, items},   {ItemType::Hint, items},      {ItemType::Bomb, items},
                      {ItemType::Shuffle, items}, {ItemType::Time, items},      {ItemType::ComboTile, items},
                      {ItemType::BombTile, items}, {ItemType::Gold, gold}};
}

}  // namespace

std::int32_t DailyChallenge::Target(ChallengeType type, std::int32_t tier) {
    const ChallengeRow* row = rowOf(type);
    if (!row || tier < 0 || tier >= TIER_COUNT) return 0;
    return row->targets[static_cast<std::size_t>(tier)];
}

std::string DailyChallenge::GetChallengeText(ChallengeType type, std::int32_t target) {
    const ChallengeRow* row = rowOf(type);
    if (!row) return {};
    std::string text = row->text;
    // Each row's text must contain the mark: replace throws std::out_of_range when find returns
    // npos.
    const auto at = text.find("{0}");
    text.replace(at, 3, std::to_string(target));
    return text;
}

const ItemBundle& DailyChallenge::RewardPool(std::int32_t tier) {
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const std::array<ItemBundle, TIER_COUNT> pools = {pool(1, 5), pool(3, 20), pool(3, 100)};
    static const ItemBundle none;
    if (tier < 0 || tier >= TIER_COUNT) return none;
    return pools[static_cast<std::size_t>(tier)];
}

std::vector<DailyChallengeItem> DailyChallenge::GenerateChallenges(std::int32_t totalUnlockedLevels) {
    std::vector<ChallengeType> types = {ChallengeType::MatchTile, ChallengeType::RescueBear,
                                        ChallengeType::CollectStars};
    // The three kinds above are open at any level, so even a new player has enough for three
    // draws, from 3, then 2, then 1 kinds.
    if (totalUnlockedLevels >= LEVELS_FOR_GOLD_TILE) {
        types.push_back(ChallengeType::MatchGoldTile);
        if (totalUnlockedLevels >= LEVELS_FOR_SUITCASE) types.push_back(ChallengeType::PackSuitcase);
    }
    std::vector<DailyChallengeItem> challenges;
    for (std::int32_t tier = 0; tier < TIER_COUNT; ++tier) {
        const auto at = static_cast<std::size_t>(RandomUtils::randomFromTo(0, static_cast<int>(types.size())));
        const ChallengeType type = types[at];
        challenges.push_back(DailyChallengeItem{type, tier, 0, Target(type, tier), false});
        // Removing the drawn kind keeps the day's kinds different.
        types.erase(types.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return challenges;
}

ItemBundle DailyChallenge::GenerateRewards(std::int32_t tier) {
    if (tier < 0 || tier >= TIER_COUNT) return {};
    // A copy, because the loop erases from it while the pool itself is shared by all calls.
    std::vector<ItemBundle::Entry> entries = RewardPool(tier).Entries();
    ItemBundle reward;
    // Tier 0 draws 2 of its 8 entries, for example 1 Hint and 5 Gold; tier 2 draws 5.
    for (int k = 0; k < maxRewardPerTier[static_cast<std::size_t>(tier)] && !entries.empty(); ++k) {
        const auto at = static_cast<std::size_t>(RandomUtils::randomFromTo(0, static_cast<int>(entries.size())));
        reward.Set(entries[at].first, entries[at].second);
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return reward;
}

}  // namespace Mahjong

namespace Mahjong {

const std::array<ItemBundle::Entry, DailySpin::PRIZE_COUNT>& DailySpin::Prizes() {
    static const std::array<ItemBundle::Entry, PRIZE_COUNT> prizes = {{
        {ItemType::Gold, 20},
        {ItemType::Bomb, 1},
        {ItemType::Gold, 40},
        {ItemType::Hint, 1},
        {ItemType::Gold, 80},
        {ItemType::Light, 1},
        {ItemType::Gold, 200},
        {ItemType::Shuffle, 1},
    }};
    return prizes;
}

int DailySpin::DrawPrizePosition() { return com::tarnwick::utils::RandomUtils::randomFromTo(0, PRIZE_COUNT); }

ItemBundle DailySpin::PrizeAt(int position) {
    if (position < 0 || position >= PRIZE_COUNT) return {};
    const auto& [type, n] = Prizes()[static_cast<std::size_t>(position)];
    return ItemBundle{{type, n}};
}

// Gold stands in four sectors with different amounts, so the amount decides: 80 Gold gives 4,
// while 50 Gold gives -1.
int DailySpin::PositionOf(const ItemBundle& prize) {
    for (int p = 0; p < PRIZE_COUNT; ++p)
        if (PrizeAt(p) == prize) return p;
    return -1;
}

}  // namespace Mahjong
