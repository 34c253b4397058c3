#pragma once
// Every scene of the game registered under its name, and the scene changer plugged into
// the level's way back.

#include "engine/SceneManager.h"

namespace Mahjong::Screens {

// Registers the start scene, the main menu, the home screen, the map list and the level;
// the level editor's two scenes ("LevelTool", "Gameplay") are registered as notices that
// they are not part of this build, with a way back to the home screen.
void RegisterGameScenes(engine::SceneManager& scenes);

}  // namespace Mahjong::Screens
