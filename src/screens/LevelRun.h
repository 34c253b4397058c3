#pragma once
// A level chosen on the command line (--level N, --demo): the player's state from the save
// folder (or a new one) and the level's file. A demo goes straight into the level, prints
// its summary line on standard output when it is left and ends the run; a player's run
// starts at the Entrance and opens the level's start popup on the home screen of its map,
// where the player lands after the level.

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
