#pragma once
// The kinds of things a player owns, spends and is given, and the kinds of daily challenge.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Mahjong {

// Values 0 to 4 are the in-game items; ComboTile, BombTile, Bee and Light are the
// pre-start boosters; Gold and the four heart kinds are rewards, not inventory.
enum class ItemType : std::int32_t {
    Light = 0,
    Hint = 1,
    Bomb = 2,
    Shuffle = 3,
    Time = 4,
    ComboTile = 5,
    BombTile = 6,
    TimeTile = 7,
    HintTile = 8,
    Gold = 9,
    RefillHeart = 10,
    AddHeart = 11,
    IncMaxHeart = 12,
    InfiniteHeart = 13,
    Bee = 14,
};
inline constexpr int ITEM_TYPE_COUNT = 15;

enum class ChallengeType : std::int32_t {
    MatchTile = 0,
    RescueBear = 1,
    MatchGoldTile = 2,
    PackSuitcase = 3,
    CollectStars = 4,
};
inline constexpr int CHALLENGE_TYPE_COUNT = 5;

// The names as data files and saves spell them ("Gold", "RefillHeart", ...).
std::string_view ItemTypeName(ItemType type);
std::optional<ItemType> ParseItemType(std::string_view name);
std::string_view ChallengeTypeName(ChallengeType type);
std::optional<ChallengeType> ParseChallengeType(std::string_view name);

// True for the types counted in the player's inventory (everything but gold and hearts).
bool IsInventoryItem(ItemType type);

}  // namespace Mahjong
