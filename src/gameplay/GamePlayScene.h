#pragma once
// The gameplay scene: the camera, the background, the board view, the
// animation sequencer, the HUD with its floating labels, and the controller, wired
// together. The level's request (GamePlay::Hand, a LevelRequest) is handed before the
// scene loads. The scene flow of the screens layer registers it under its name.

#include <functional>

#include "engine/Node.h"

namespace Mahjong::Gameplay {

class GamePlay;

// Builds the scene in the current world (the scene manager's builder).
void BuildGamePlayScene();
// The same with a controller of a kind derived from GamePlay (the editor's play test),
// added to the controller's node by makeController.
using GamePlayFactory = std::function<GamePlay*(engine::Node* controllerNode)>;
void BuildGamePlayScene(const GamePlayFactory& makeController);
// The controller of the scene being played, or null.
GamePlay* FindGamePlay();

}  // namespace Mahjong::Gameplay
