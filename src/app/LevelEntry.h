#pragma once
// The demo of one level from the command line (--demo --level N): the player's state
// from the save folder (or a new one), the level's file, the gameplay scene with the demo
// player, and the level's summary printed when it is left, which ends the run.

#include <string>

#include "gameplay/GamePlay.h"

namespace engine {
class Engine;
}

namespace Mahjong::App {

// {"level":N,"result":"win","score":S,"stars":K,"turns":T,"seconds":X}
std::string SummaryJson(const Gameplay::LevelSummary& summary);

// Sets everything up and loads "GamePlay"; false with the reason in *error when the level
// cannot be read.
bool StartDemoLevel(engine::Engine& game, int level, std::string* error);

}  // namespace Mahjong::App
