#pragma once
// The checks a level must pass before it ships: what the editor refuses to save, and what
// the game cannot play.

#include <optional>
#include <string>
#include <vector>

#include "board/LevelData.h"

namespace Mahjong::Gameplay::Data {

// "[layer,x,y,type,value,wrap]", as the record reads in its file.
std::string TileRecordText(const RawTileRecord& record);
// What keeps a record of five or more elements off the board, or nothing: an unknown kind,
// a layer outside 0..9, a cell outside the 24 by 24 grid, a value outside 0..66, a wrap
// other than 0..2 where the record's wrap counts.
std::optional<std::string> CheckTileRecord(const RawTileRecord& record);

// The problems of a level read from its file, in the order found; empty when it is valid.
// Checked: every record is one the board can hold (CheckTileRecord), no record overlaps
// another, no more item tiles than normal tiles, an even number of normal tiles and of
// golden tiles (the editor's three rules, with its messages), and a honey bag wherever
// there are honey tiles.
std::vector<std::string> ValidateLevel(const LevelData& level);

}  // namespace Mahjong::Gameplay::Data
