/*
 * Translates goals to names and back through one table, which both functions share, so a name
 * added there works in both directions.
 */
#include "board/GameCondition.h"

#include <array>

namespace Mahjong::Gameplay {
namespace {

// Indexed by the enum's value, so the order here must follow GameCondition.
constexpr std::array<std::string_view, GAME_CONDITION_COUNT> kNames = {
    "normal", "timeLimit", "rescueBear", "luggage", "collectGold",
};

}  // namespace

std::string_view GameConditionName(GameCondition condition) {
    const auto v = static_cast<std::int32_t>(condition);
    if (v < 0 || v >= GAME_CONDITION_COUNT) return {};
    return kNames[static_cast<std::size_t>(v)];
}

std::optional<GameCondition> ParseGameCondition(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<GameCondition>(i);
    }
    return std::nullopt;
}

}  // namespace Mahjong::Gameplay
