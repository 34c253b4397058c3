#pragma once
// A level from the command line (--level N, --level-file, --demo): the player's state from
// the save folder (or a new one) and the level's file. A demo goes straight into the level,
// prints its summary line when it is left and ends the run. A player's run of a shipped
// level starts at the Entrance and opens the level's start popup on the home screen of its
// map, where the player lands after the level. A level file (on no map) is played from its
// own level start screen, printed and tried again after each end until that screen is
// closed.

#include <filesystem>
#include <string>

#include <optional>

#include "board/LevelData.h"
#include "gameplay/LevelSummary.h"
#include "rules/LevelInPlay.h"

namespace Mahjong::Screens {

class SceneFlow;

// {"level":N,"result":"win","score":S,"stars":K,"turns":T,"seconds":X,"shuffles":U,"bombs":B}
std::string SummaryJson(const Gameplay::LevelSummary& summary);

// Play: to the first scene of the run. Continue: the level goes on from the level in play
// given (resume), with no level start popup and no heart (it was spent when the level
// began). Prepare: everything but the scene change; GoToLevelRun makes it.
enum class LevelRunStart { Play, Continue, Prepare };

// Sets everything up (and goes to the first scene of the run); false with the reason in
// *error when the level cannot be read. With a level file, that file is played with the
// dealing rules of `level`, and tried again after each end instead of going on.
bool StartLevelRun(SceneFlow& flow, int level, bool demo, const std::filesystem::path& dataRoot, std::string* error,
                   const std::filesystem::path& levelFile = {}, LevelRunStart start = LevelRunStart::Play,
                   std::optional<Gameplay::LevelInPlay> resume = std::nullopt);
// The first scene of a prepared run: the level for a demo, else its level start popup.
void GoToLevelRun(SceneFlow& flow, bool demo);

// A level file given on the command line, read as the game reads its own (bounded, checked).
Gameplay::Data::ReadResult<Gameplay::Data::LevelData> ReadLevelFile(const std::filesystem::path& file);

// The exit code of a run that went to the game-time cap: a demo whose level had not ended
// by then prints its summary with the result "timeout" and gives 1.
int FinishDemoRun(int runResult);

// When the game quits with a level in play, its state is kept for the next start.
void KeepLevelInPlayAtQuit();

}  // namespace Mahjong::Screens
