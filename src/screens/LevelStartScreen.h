#pragma once
// The scene "LevelStart": the screen before a level file given on the command line (a
// designer's try-out, on no map): the map's background and the level start popup.

#include <functional>

#include "board/LevelData.h"

namespace Mahjong::Screens {

class SceneFlow;

// Builds the screen in the current world. Play runs onPlay (after the heart is spent and
// the boosters are stored); the close button or the back key runs onClose. Without a heart
// to spend, the out-of-heart popup comes first.
void BuildLevelStartScene(int level, const Gameplay::Data::LevelData& levelData, std::function<void()> onPlay,
                          std::function<void()> onClose);

// For the level in GamePlay's static inputs: play goes to "GamePlay", closing ends the run.
void RegisterLevelStartScreen(SceneFlow& flow);

}  // namespace Mahjong::Screens
