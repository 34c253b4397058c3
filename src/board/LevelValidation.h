#pragma once
// The checks a level must pass before it ships: what the editor refuses to save, and what
// the game cannot play.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/LevelData.h"

namespace Mahjong::Gameplay::Data {

// "[layer,x,y,type,value,wrap]", as the record reads in its file.
std::string TileRecordText(const RawTileRecord& record);
// What keeps a record of five or more elements off the board, or nothing: an unknown kind,
// a layer outside 0..9, a cell outside the 24 by 24 grid, a value outside 0..66, a wrap
// other than 0..2.
std::optional<std::string> CheckTileRecord(const RawTileRecord& record);
// Whether the normal tiles of a board pair up: an odd number in one matching group (a
// value; all seasons; all flowers) can never leave the board. `presetOnly` looks only at
// the values a level file presets (the dealt ones come in pairs). Nothing when they pair
// up, else the first group that does not.
std::optional<std::string> UnpairedNormalTiles(const BoardData& board, bool presetOnly);

// The problems of a level read from its file, in the order found; empty when it is valid.
// Checked: every record is one the board can hold (CheckTileRecord), no record overlaps
// another, no more item tiles than normal tiles, an even number of normal tiles and of
// golden tiles (the editor's three rules, with its messages), a honey bag wherever there
// are honey tiles, preset values that pair up, no negative time limit, and what a level
// needs to be won at all: a tile, a goal other than the time, a first move (two free
// normal or golden tiles, or a free item tile), and tutorial tile IDs that name tiles.
std::vector<std::string> ValidateLevel(const LevelData& level);

// A level file as the game plays it, shipped or given on the command line: read as
// LevelData::ParseJson reads it and refused, naming `resource`, unless ValidateLevel
// finds nothing (the first problem, and how many more there are).
ReadResult<LevelData> ReadPlayableLevel(std::string_view jsonString, std::string_view resource);

}  // namespace Mahjong::Gameplay::Data
