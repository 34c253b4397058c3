/*
 * Maps each result to a fixed word; None, like a value outside the enum, leaves the switch and
 * gives an empty view.
 */
#include "gameplay/LevelSummary.h"

namespace Mahjong::Gameplay {

std::string_view LevelResultName(LevelResult result) {
    switch (result) {
        case LevelResult::Win: return "win";
        case LevelResult::Lose: return "lose";
        case LevelResult::Quit: return "quit";
        case LevelResult::Timeout: return "timeout";
        case LevelResult::None: break;
    }
    return "";
}

}  // namespace Mahjong::Gameplay
