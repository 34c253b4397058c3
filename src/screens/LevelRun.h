#pragma once
// Straight into a level from the command line (--level N, --demo): the player's state from
// the save folder (or a new one), the level's file, and the run's way through the levels.
// Every level left prints its summary line on standard output. A demo's run ends with its
// level; a player's run goes on to the level start screen of the next level after a win, or
// of the same level otherwise, and ends when that screen is closed.

#include <filesystem>
#include <string>

#include "gameplay/LevelSummary.h"

namespace Mahjong::Screens {

class SceneFlow;

// {"level":N,"result":"win","score":S,"stars":K,"turns":T,"seconds":X}
std::string SummaryJson(const Gameplay::LevelSummary& summary);

// Sets everything up and goes to the first scene of the run; false with the reason in
// *error when the level cannot be read.
bool StartLevelRun(SceneFlow& flow, int level, bool demo, const std::filesystem::path& dataRoot, std::string* error);

}  // namespace Mahjong::Screens
