#pragma once
// The goals of a level and their targets, in the order the level states them.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "utils/InsertionOrderedMap.h"

namespace Mahjong::Gameplay {

enum class GameCondition : std::int32_t {
    normal = 0,       // clear the board
    timeLimit = 1,    // within the time limit
    rescueBear = 2,   // free every gummy bear
    luggage = 3,      // pack every honey tile into the honey bag
    collectGold = 4,  // match every golden tile
};
inline constexpr int GAME_CONDITION_COUNT = 5;

// "normal", "timeLimit", "rescueBear", "luggage", "collectGold"; empty for any other value.
std::string_view GameConditionName(GameCondition condition);
std::optional<GameCondition> ParseGameCondition(std::string_view name);

// The goals of a level with their targets, in the order in which they were added.
using GameConditions = InsertionOrderedMap<GameCondition, int>;

}  // namespace Mahjong::Gameplay
