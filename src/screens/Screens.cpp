/*
 * Passes the same flow to the registration function of each listed screen. It has to run before
 * the first Go, which refuses a scene without a registration.
 */
#include "screens/Entrance.h"
#include "screens/GamePlayScreen.h"
#include "screens/HomeController.h"
#include "screens/LevelStartScreen.h"
#include "screens/MainMenuController.h"
#include "screens/MapSelectController.h"
#include "screens/SceneFlow.h"

namespace Mahjong::Screens {

void RegisterScreens(SceneFlow& flow) {
    RegisterEntranceScreen(flow);
    RegisterMainMenuScreen(flow);
    RegisterHomeScreen(flow);
    RegisterMapSelectionScreen(flow);
    RegisterGamePlayScreen(flow);
    RegisterLevelStartScreen(flow);
}

}  // namespace Mahjong::Screens
