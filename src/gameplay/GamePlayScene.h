#pragma once
// The gameplay scene: the camera, the background, the board view, the
// animation sequencer, the HUD with its floating labels, and the controller, wired
// together. The controller's static inputs (GamePlay::level, levelData, ...) must be set
// before the scene loads. The scene flow of the screens layer registers it under its name.

namespace Mahjong::Gameplay {

class GamePlay;

// Builds the scene in the current world (the scene manager's builder).
void BuildGamePlayScene();
// The controller of the scene being played, or null.
GamePlay* FindGamePlay();

}  // namespace Mahjong::Gameplay
