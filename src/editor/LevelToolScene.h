#pragma once
// The editor's scenes: "LevelTool" (a landscape layout for a mouse on a wide screen: the
// tile kinds and tools on the left, the board in the middle, the layer list and the
// level's fields, files, play test and check panel on the right, the shortcuts below) and
// its play test "Gameplay".

namespace Mahjong::Screens {
class SceneFlow;
}

namespace Mahjong::LevelEditor {

class LevelToolController;

// The editor's design resolution (landscape).
inline constexpr float EDITOR_DESIGN_WIDTH = 1920;
inline constexpr float EDITOR_DESIGN_HEIGHT = 1080;

// Builds "LevelTool" in the current world; the controller (its Start runs next frame).
LevelToolController* BuildLevelToolScene();
// The editor's two registrations with the scene flow: "LevelTool" and its play test
// "Gameplay".
void RegisterEditorScreens(Screens::SceneFlow& flow);

}  // namespace Mahjong::LevelEditor
