#pragma once
// The map files: one per map of 60 levels ("Data/MapData/map{0}"), with the goals of each
// level for the icons of the level buttons and the levels marked hard; and the list of
// maps ("Data/MapData/infos") with their names and the level that unlocks each.

#include <string>
#include <string_view>
#include <vector>

#include "board/GameCondition.h"
#include "board/ReadResult.h"

namespace Mahjong::Gameplay::Data {

struct MapData {
    int mapID = 0;  // informational; no reader depends on it
    // One entry per level of the map, in level order; the goals in file order. Only the
    // goals themselves are used (they choose the icons); names that are not goals are
    // skipped.
    std::vector<GameConditions> levelConditions;
    std::vector<int> hardLevels;  // global level numbers

    // Refuses a text that is not a JSON object or whose members have the wrong shape.
    static ReadResult<MapData> ParseJson(std::string_view json, std::string_view resource = "map");
    std::string ToJson() const;
};

struct MapInfo {
    int id = 0;
    std::string name;     // shown on the map selection screen
    int levelUnlock = 0;  // "level_to_unlock": unlocked by winning a level numbered at least this
};

struct MapInfos {
    std::vector<MapInfo> infos;  // the maps in order

    static ReadResult<MapInfos> ParseJson(std::string_view json, std::string_view resource = "infos");
    std::string ToJson() const;
};

}  // namespace Mahjong::Gameplay::Data
