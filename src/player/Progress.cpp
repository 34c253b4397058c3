/*
 * Looks up and totals stars and unlocked levels in two number maps, and checks the record's
 * ranges. The two single lookups store a 0 entry for an unknown key, so they change the record
 * that gets saved; the two totals are const and leave it alone. Both totals add in 64 bits and are
 * clamped to 32 only at the end.
 */
#include "player/Progress.h"

#include <algorithm>
#include <limits>

#include "player/Constant.h"

namespace Mahjong {
namespace {

std::int32_t clampToInt32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::optional<std::string> outside(const std::string& field, std::int64_t value, std::int64_t lo, std::int64_t hi) {
    if (value >= lo && value <= hi) return std::nullopt;
    return field + " " + std::to_string(value) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi);
}

}  // namespace

std::optional<std::string> Progress::OutOfRange() const {
    if (auto p = outside("currentMapID", currentMapID, 0, MAX_MAP_ID)) return p;
    if (auto p = outside("currentPlayingLevel", currentPlayingLevel, 0, MAX_LEVEL)) return p;
    // Keys are checked as well as values, since a level number outside the range is as wrong as a
    // star count.
    for (const auto& [level, stars] : collectedStarsEachLevel) {
        if (auto p = outside("collectedStarsEachLevel level", level, 0, MAX_LEVEL)) return p;
        if (auto p = outside("collectedStarsEachLevel." + std::to_string(level), stars, 0, MAX_STARS)) return p;
    }
    for (const auto& [map, count] : unlockedLevelsEachCity) {
        if (auto p = outside("unlockedLevelsEachCity map", map, 0, MAX_MAP_ID)) return p;
        if (auto p = outside("unlockedLevelsEachCity." + std::to_string(map), count, 0, Constant::TOTAL_LEVEL_EACH_MAP))
            return p;
    }
    return std::nullopt;
}

std::int32_t Progress::GetUnlockedLevelsOfMap(std::int32_t mapId) {
    if (const auto v = unlockedLevelsEachCity.TryGet(mapId)) return *v;
    // The new entry goes to the end, so the order in which maps are first asked for shows in the
    // save file and counts when two records are compared.
    unlockedLevelsEachCity.Set(mapId, 0);
    return 0;
}

void Progress::SetUnlockedLevelsOfMap(std::int32_t mapId, std::int32_t count) {
    // Unlike the stars, a lower count replaces a higher one, and the range is not checked here.
    unlockedLevelsEachCity.Set(mapId, count);
}

std::int32_t Progress::GetStarsOfLevel(std::int32_t level) {
    if (const auto v = collectedStarsEachLevel.TryGet(level)) return *v;
    collectedStarsEachLevel.Set(level, 0);
    return 0;
}

void Progress::SetStarsOfLevel(std::int32_t level, std::int32_t stars) {
    const auto old = collectedStarsEachLevel.TryGet(level);
    // With 2 stars stored, 3 replaces them and 1 is ignored; a level without an entry gets one
    // even for 0 stars.
    if (!old || stars > *old) collectedStarsEachLevel.Set(level, stars);
}

std::int32_t Progress::GetTotalStarsOfMap(std::int32_t mapId) const {
    std::int64_t total = 0;
    // Levels count from 1 and maps from 0: map 0 covers levels 1 to 60, map 2 covers 121 to 180.
    // The 64-bit product keeps a very large mapId from overflowing.
    const std::int64_t first = static_cast<std::int64_t>(mapId) * Constant::TOTAL_LEVEL_EACH_MAP + 1;
    for (std::int64_t level = first; level < first + Constant::TOTAL_LEVEL_EACH_MAP; ++level) {
        // Such a level cannot be a key, and the cast below would turn it into some other level's
        // number.
        if (level < std::numeric_limits<std::int32_t>::min() || level > std::numeric_limits<std::int32_t>::max())
            continue;
        total += collectedStarsEachLevel.TryGet(static_cast<std::int32_t>(level)).value_or(0);
    }
    return clampToInt32(total);
}

std::int32_t Progress::TotalUnlockedLevels() const {
    std::int64_t total = 0;
    for (const auto& [map, count] : unlockedLevelsEachCity) total += count;
    return clampToInt32(total);
}

}  // namespace Mahjong
