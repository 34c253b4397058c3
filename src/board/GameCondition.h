#pragma once
// The goals of a level and their targets, in the order the level states them.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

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

// An ordered map from goal to target that keeps the order in which goals were added.
class GameConditions {
public:
    using Entry = std::pair<GameCondition, int>;

    // Sets a target; a new goal goes to the end, a known one keeps its place.
    void Set(GameCondition condition, int target) {
        for (auto& e : entries_) {
            if (e.first == condition) {
                e.second = target;
                return;
            }
        }
        entries_.emplace_back(condition, target);
    }
    bool Contains(GameCondition condition) const { return TryGet(condition).has_value(); }
    std::optional<int> TryGet(GameCondition condition) const {
        for (const auto& e : entries_) {
            if (e.first == condition) return e.second;
        }
        return std::nullopt;
    }
    int Get(GameCondition condition) const { return TryGet(condition).value_or(0); }
    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }
    const std::vector<Entry>& Entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    bool operator==(const GameConditions&) const = default;

private:
    std::vector<Entry> entries_;
};

}  // namespace Mahjong::Gameplay
