#pragma once
// The play test "Gameplay": the level built in the editor, played in the gameplay scene
// with no level number, no gift tutorial and none of the player's items or gold spent. Its
// end-of-level panels and its back action lead back to "LevelTool", which shows the tested
// level again; nothing of the player's progress is recorded.

#include "engine/SceneManager.h"
#include "gameplay/GamePlay.h"

namespace Mahjong::LevelEditor {

class GameplayTest : public Gameplay::GamePlay {
public:
    void Awake() override;
    void OnDestroy() override;
    // Back to the editor.
    void Back() override;
};

// Builds "Gameplay" from the level handed to it (the editor's play-test request).
void BuildPlayTestScene();
// The play-test controller of the scene being shown, or null.
GameplayTest* FindGameplayTest();

}  // namespace Mahjong::LevelEditor
