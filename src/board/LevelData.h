#pragma once
// One level as its file holds it, and what the game derives from it on reading: a board
// of its tiles, the tile counts and the level's goals.
//
// The file is compact JSON with four members in this order:
//   {"datas":[[layer,x,y,type,value,wrap],...],"is_hard_level":false,"time_limit":0,
//    "tutorial_tile_ids":[...]}
// Writing gives back exactly what was read for such a file: the records are kept as read
// (five-element records stay five elements), an absent list is written as null.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardData.h"
#include "board/GameCondition.h"
#include "board/ReadResult.h"
#include "board/TileData.h"

namespace Mahjong::Gameplay::Data {

struct LevelData {
    // Stored in the file, in file order.
    std::optional<std::vector<RawTileRecord>> rawDataTileList;  // "datas"
    bool isHardLevel = false;                                   // "is_hard_level"
    int timeCondition = 0;                                      // "time_limit", seconds; 0 or less: none
    std::optional<std::vector<int>> tutorialTileIds;            // "tutorial_tile_ids"

    // Computed on reading, never stored.
    BoardData parsedBoardData;
    int countBears = 0;  // small, big and bigger gummy bears
    int countNormal = 0;  // normal tiles; item tiles are not counted
    int countGold = 0;
    int countCloth = 0;
    int countLuggage = 0;  // always 1 once computed, honey bag or not
    GameConditions gameConditions;

    // The level's file name, set by the editor when it loads or saves a file.
    std::string name;

    // Reads a level file and computes its goals. A text that is not a JSON object, has no
    // "datas" list, or holds a record with fewer than five elements or an element that is
    // not a 32-bit integer (or a member of the wrong type) is refused with an error naming
    // `resource` and the problem; so is a record the board cannot hold (an unknown kind, a
    // layer outside 0..9, a cell off the 24 by 24 grid, a value without a face), named by
    // its position and its elements.
    // `checkBoard` false leaves the board checks to ValidateLevel, which lists every
    // record's problem instead of the first (the level tools).
    static ReadResult<LevelData> ParseJson(std::string_view jsonString, std::string_view resource = "level",
                                           bool checkBoard = true);
    // The four stored members, compact, in file order.
    std::string ToJson2() const;
    // Builds parsedBoardData from the records (an overlapping record ends the board there)
    // and fills the counts and the goals.
    void CalculateGameConditions();
};

}  // namespace Mahjong::Gameplay::Data
