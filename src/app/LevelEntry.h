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
// Play: the level start popup first (a demo goes straight into the level). Continue: the
// level goes on from GamePlay::resumeState, with no popup and no heart (it was spent when
// the level began). Prepare: everything but loading a scene; LoadLevelScene does that.
enum class LevelStartMode { Play, Continue, Prepare };
bool StartLevel(engine::Engine& game, const Options& options, const std::filesystem::path& dataRoot,
                std::string* error, LevelStartMode mode = LevelStartMode::Play);
// The first scene of a prepared level run.
void LoadLevelScene(engine::Engine& game, const Options& options);

// When the game quits with a level in play, its state is kept for the next start.
void KeepLevelInPlayAtQuit();

// A level file given on the command line, read as the game reads its own (bounded, checked).
Gameplay::Data::ReadResult<Gameplay::Data::LevelData> ReadLevelFile(const std::filesystem::path& file);

// The exit code of a run that went to the game-time cap: a demo whose level had not ended
// by then prints its summary with the result "timeout" and gives 1.
int FinishDemoRun(int runResult);

}  // namespace Mahjong::App
