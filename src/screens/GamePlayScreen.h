#pragma once
// The scene "GamePlay": a level being played (the gameplay scene), with the level's popups
// plugged in. Its inputs are GamePlay's static fields, set before the scene loads.

namespace Mahjong::Screens {

class SceneFlow;

struct GamePlayScreen {
    // The demo player plays the level through the real touch path (--demo).
    static inline bool autoPlay = false;
};

void RegisterGamePlayScreen(SceneFlow& flow);

}  // namespace Mahjong::Screens
