#pragma once
// The start scene: asks for 200 frames a second, reaches the player's records and the
// shipped data in that order on its first frame, and goes on to the main menu without the
// closing curtain.

#include <string>

#include "engine/Engine.h"
#include "screens/SceneFlow.h"

namespace Mahjong::Screens {

class Entrance : public engine::Behaviour {
public:
    static constexpr int TARGET_FRAME_RATE = 200;
    // Where the start scene goes: the main menu, or another scene the command line asked
    // for (the home screen for --level N).
    static inline SceneId nextScene = SceneId::MainMenu;
    // Runs between loading the records and leaving (a question that must come before the
    // main menu may open here and call `go` when answered); null: leave at once.
    static inline std::function<void(std::function<void()> go)> beforeLeaving;

    void Awake() override;
    void Start() override;
};

void RegisterEntranceScreen(SceneFlow& flow);

}  // namespace Mahjong::Screens
