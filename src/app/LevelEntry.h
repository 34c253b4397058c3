#pragma once
// Straight into a level from the command line (--level N, --level-file, --demo): the player's state
// from the save folder (or a new one), the level's file, the gameplay scene, and, for a
// demo, the player that plays it. Leaving the level ends the run with its summary, since
// the home screen does not exist yet.

#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "gameplay/GamePlay.h"

namespace engine {
class Engine;
}

namespace Mahjong::App {

// {"level":N,"result":"win","score":S,"stars":K,"turns":T,"seconds":X,"shuffles":U,"bombs":B}
std::string SummaryJson(const Gameplay::LevelSummary& summary);

// Sets everything up and loads "GamePlay"; false with the reason in *error when the level
// cannot be read.
bool StartLevel(engine::Engine& game, const Options& options, const std::filesystem::path& dataRoot,
                std::string* error);

// A level file given on the command line, read as the game reads its own (bounded, checked).
Gameplay::Data::ReadResult<Gameplay::Data::LevelData> ReadLevelFile(const std::filesystem::path& file);

// The exit code of a run that went to the game-time cap: a demo whose level had not ended
// by then prints its summary with the result "timeout" and gives 1.
int FinishDemoRun(int runResult);

}  // namespace Mahjong::App
