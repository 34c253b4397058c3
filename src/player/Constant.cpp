/*
 * Looks up item prices and level texts in fixed data, and fills gift boxes with a random draw. The
 * lookups give the same answer for the same input, while the gift box differs from call to call. A
 * type or level that is not listed gets 0 or an empty text, not an error.
 */
#include "player/Constant.h"

#include <algorithm>
#include <vector>

#include "utils/RandomUtils.h"

namespace Mahjong {
namespace {

using com::tarnwick::utils::ListExtension;
using com::tarnwick::utils::RandomUtils;

struct PriceRow {
    ItemType type;
    std::array<std::int32_t, 5> prices;
};

// The column is the number of purchases already made, and the last column also covers every later
// purchase.
constexpr std::array<PriceRow, 5> kIngamePrices = {{
    {ItemType::Light, {100, 100, 100, 100, 100}},
    {ItemType::Hint, {90, 120, 150, 180, 200}},
    {ItemType::Bomb, {90, 120, 150, 180, 200}},
    {ItemType::Shuffle, {90, 120, 150, 180, 200}},
    {ItemType::Time, {90, 120, 150, 180, 200}},
}};

}  // namespace

std::int32_t Constant::GetBoosterItemPrice(ItemType type) {
    switch (type) {
        case ItemType::BombTile:
        case ItemType::Bee:
        case ItemType::ComboTile:
        case ItemType::Light:
            return 100;
        default:
            return 0;
    }
}

std::int32_t Constant::GetIngameItemPrice(ItemType type, std::int32_t timesBought) {
    for (const auto& row : kIngamePrices) {
        if (row.type != type) continue;
        // A negative count is treated as the first purchase rather than read before the row.
        const auto last = static_cast<std::int32_t>(row.prices.size()) - 1;
        // With five prices, last is 4: a Hint after 2 purchases costs 150, and after 7 purchases
        // the index stays at 4 and the price at 200.
        const auto at = std::clamp(timesBought, 0, last);
        return row.prices[static_cast<std::size_t>(at)];
    }
    return 0;
}

ItemBundle Constant::getRewardLevelComplete(std::int32_t tier) {
    // Each type is listed once, so the first two after the shuffle are always different items.
    std::vector<ItemType> candidates = {ItemType::Light,     ItemType::Time, ItemType::BombTile, ItemType::ComboTile,
                                        ItemType::Bee,       ItemType::Shuffle, ItemType::Bomb,  ItemType::Hint};
    ItemBundle reward;
    // A negative tier counts as the first box, which gets no items from the shuffled list.
    if (tier <= 0) {
        reward.Add(ItemType::Gold, RandomUtils::randomFromTo(1, 10));
        if (RandomUtils::randomFromTo(0, 100) <= 20) reward.Add(ItemType::Light, 1);
        return reward;
    }
    reward.Add(ItemType::Gold, tier == 1 ? RandomUtils::randomFromTo(10, 20) : RandomUtils::randomFromTo(20, 50));
    ListExtension::Shuffle(candidates);
    reward.Add(candidates[0], 1);
    reward.Add(candidates[1], 1);
    return reward;
}

// The returned views point at constants of the class, so they stay valid for the whole run.
std::string_view Constant::GetLevelStartText(std::int32_t level) {
    switch (level) {
        case 1: return tutorialLevel1StartText;
        case 2: return tutorialLevel2StartText;
        case 3: return tutorialLevel3StartText;
        case 12: return tutorialLevel12StartText;
        case 15: return tutorialLevel15StartText;
        case 23: return tutorialLevel23StartText;
        case 30: return tutorialLevel30StartText;
        case 36: return tutorialLevel36StartText;
        case 121: return tutorialLevel121StartText;
        default: return {};
    }
}

}  // namespace Mahjong
