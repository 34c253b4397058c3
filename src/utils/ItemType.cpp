/*
 * Turns item and challenge values into their text names and back, and tells which items count as
 * inventory. Each table is indexed by the enum's number, and both directions read the same table,
 * so a name written out parses back to the value it came from. Input outside the tables yields an
 * empty view or nullopt, which callers have to check.
 */
#include "utils/ItemType.h"

#include <array>

namespace Mahjong {
namespace {

// Position carries the meaning: index 14 holds "Bee" because ItemType::Bee is 14. A list that is
// too short still compiles and leaves empty names at its end, so a new item needs its entry here
// along with the raised count.
constexpr std::array<std::string_view, ITEM_TYPE_COUNT> kItemNames = {
    "Light",    "Hint",     "Bomb",        "Shuffle",     "Time",
    "ComboTile", "BombTile", "TimeTile",   "HintTile",    "Gold",
    "RefillHeart", "AddHeart", "IncMaxHeart", "InfiniteHeart", "Bee",
};

constexpr std::array<std::string_view, CHALLENGE_TYPE_COUNT> kChallengeNames = {
    "MatchTile", "RescueBear", "MatchGoldTile", "PackSuitcase", "CollectStars",
};

}  // namespace

std::string_view ItemTypeName(ItemType type) {
    const auto i = static_cast<std::int32_t>(type);
    return i >= 0 && i < ITEM_TYPE_COUNT ? kItemNames[static_cast<std::size_t>(i)] : std::string_view{};
}

std::optional<ItemType> ParseItemType(std::string_view name) {
    for (std::size_t i = 0; i < kItemNames.size(); ++i) {
        // The match is exact and case-sensitive: "Gold" gives value 9, "gold" gives nullopt.
        if (kItemNames[i] == name) return static_cast<ItemType>(i);
    }
    return std::nullopt;
}

std::string_view ChallengeTypeName(ChallengeType type) {
    const auto i = static_cast<std::int32_t>(type);
    return i >= 0 && i < CHALLENGE_TYPE_COUNT ? kChallengeNames[static_cast<std::size_t>(i)] : std::string_view{};
}

std::optional<ChallengeType> ParseChallengeType(std::string_view name) {
    for (std::size_t i = 0; i < kChallengeNames.size(); ++i) {
        if (kChallengeNames[i] == name) return static_cast<ChallengeType>(i);
    }
    return std::nullopt;
}

bool IsInventoryItem(ItemType type) {
    switch (type) {
        case ItemType::Gold:
        case ItemType::RefillHeart:
        case ItemType::AddHeart:
        case ItemType::IncMaxHeart:
        case ItemType::InfiniteHeart:
            return false;
        default:
            // An enum variable can hold a number outside its list, so -1 or 15 is turned down here
            // while 14 passes.
            return static_cast<std::int32_t>(type) >= 0 && static_cast<std::int32_t>(type) < ITEM_TYPE_COUNT;
    }
}

}  // namespace Mahjong
