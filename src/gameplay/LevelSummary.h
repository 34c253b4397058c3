#pragma once
// How a level ended, as a typed value for whoever takes the player on from it (the scene
// flow, the demo's summary line, tests).

#include <string_view>

namespace Mahjong::Gameplay {

enum class LevelResult {
    None,  // still being played
    Win,
    Lose,
    Quit,     // left before the end
    Timeout,  // the run's time cap came before the end (a demo's summary)
};
// "win", "lose", "quit", "timeout" ("" while it is being played): the words of the summary line.
std::string_view LevelResultName(LevelResult result);

struct LevelSummary {
    int level = 0;
    LevelResult result = LevelResult::None;
    int score = 0;
    int stars = 0;
    int turns = 0;
    double seconds = 0;     // game time from the start of play to the end
    bool playTest = false;  // started from the level editor, which it goes back to
    int shuffles = 0;       // shuffle items used (bought, owned or offered free)
    int bombs = 0;          // bomb items used; bomb tiles are not counted
};

}  // namespace Mahjong::Gameplay
