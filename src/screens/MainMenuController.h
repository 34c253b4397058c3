#pragma once
// The main menu: the game's title over its own background and the play button to the
// home screen. It starts the heart countdown, the home music and the notification
// channel; the back key asks whether to quit.

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Widgets.h"
#include "screens/BaseController.h"
#include "screens/SceneFlow.h"

namespace Mahjong::Screens {

class MainMenuController : public BaseController {
public:
    static inline std::string versionText = "1.0";  // the game's version, set at start-up

    engine::ui::Button* playButton = nullptr;
    engine::Node* view = nullptr;  // parent of the quit question

    void Start() override;
    void GotoLevelSelect();
    void OnBackBtn() override;
};

// Starts, once for the whole run, the routine that runs the heart regenerator every second.
void StartHeartRoutine();

// The main menu's template under a fresh canvas; returns its controller.
MainMenuController* BuildMainMenu();
void RegisterMainMenuScreen(SceneFlow& flow);

}  // namespace Mahjong::Screens
