#pragma once
// The checks a level must pass before it ships: what the editor refuses to save, and what
// the game cannot play.

#include <string>
#include <vector>

#include "board/LevelData.h"

namespace Mahjong::Gameplay::Data {

// The problems of a level read from its file, in the order found; empty when it is valid.
// Checked: no tile record overlaps another, every record names a known tile kind, no more
// item tiles than normal tiles, an even number of normal tiles and of golden tiles (the
// editor's three rules, with its messages), and a honey bag wherever there are honey tiles.
std::vector<std::string> ValidateLevel(const LevelData& level);

}  // namespace Mahjong::Gameplay::Data
