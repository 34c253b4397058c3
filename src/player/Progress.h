#pragma once
// The player's progress through the maps: current map, the level being played, best stars
// per level, unlocked levels per map and the unlocked boosters and items. A plain record
// saved whole to "playerProgress"; the field order below is the order of the save file.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "player/Constant.h"

namespace Mahjong {

// A map from number to number that keeps the order its entries were added, as the save
// file and the screens see it.
class IntMap {
public:
    using Entry = std::pair<std::int32_t, std::int32_t>;

    IntMap() = default;
    IntMap(std::initializer_list<Entry> entries) {
        for (const auto& [k, v] : entries) Set(k, v);
    }

    std::optional<std::int32_t> TryGet(std::int32_t key) const {
        for (const auto& e : entries_) {
            if (e.first == key) return e.second;
        }
        return std::nullopt;
    }
    bool Contains(std::int32_t key) const { return TryGet(key).has_value(); }
    // A new key goes to the end; a known one keeps its place.
    void Set(std::int32_t key, std::int32_t value) {
        for (auto& e : entries_) {
            if (e.first == key) {
                e.second = value;
                return;
            }
        }
        entries_.emplace_back(key, value);
    }
    // Adds an entry for a key known to be absent (the save reader has checked).
    void Append(std::int32_t key, std::int32_t value) { entries_.emplace_back(key, value); }
    std::size_t Count() const { return entries_.size(); }
    const std::vector<Entry>& Entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    bool operator==(const IntMap&) const = default;

private:
    std::vector<Entry> entries_;
};

struct Progress {
    std::int32_t currentMapID = 0;
    std::int32_t currentPlayingLevel = 0;
    IntMap collectedStarsEachLevel;
    IntMap unlockedLevelsEachCity = {{0, 1}};
    std::array<bool, 4> unlockedBoostItem{};
    std::array<bool, 5> unlockedIngameItem{};

    bool operator==(const Progress&) const = default;

    // The ranges the game keeps the fields in: levels are numbered up to the largest the
    // game can be asked to play, each on its map of 60; a level has at most three stars
    // and a map at most its 60 levels unlocked. Entries for level 0 and map 0 are asked
    // for like any other.
    static constexpr std::int32_t MAX_LEVEL = 1'000'000;
    static constexpr std::int32_t MAX_MAP_ID = (MAX_LEVEL - 1) / Constant::TOTAL_LEVEL_EACH_MAP;
    static constexpr std::int32_t MAX_STARS = 3;
    // The first field outside its range, told as "<field> <value> ...", or nothing.
    std::optional<std::string> OutOfRange() const;

    // Reading a map or level that has no entry yet stores a 0 entry for it.
    std::int32_t GetUnlockedLevelsOfMap(std::int32_t mapId);
    void SetUnlockedLevelsOfMap(std::int32_t mapId, std::int32_t count);
    std::int32_t GetStarsOfLevel(std::int32_t level);
    // Keeps the best: an existing entry is replaced only by more stars.
    void SetStarsOfLevel(std::int32_t level, std::int32_t stars);
    // Best stars of the map's 60 levels; missing levels count 0 and are not stored.
    std::int32_t GetTotalStarsOfMap(std::int32_t mapId) const;
    std::int32_t TotalUnlockedLevels() const;
};

}  // namespace Mahjong
