#include "screens/Entrance.h"
#include "screens/GamePlayScreen.h"
#include "screens/HomeController.h"
#include "screens/LevelChanger.h"
#include "screens/LevelStartScreen.h"
#include "screens/MainMenuController.h"
#include "screens/MapSelectController.h"
#include "screens/SceneFlow.h"

namespace Mahjong::Screens {

void RegisterScreens(SceneFlow& flow) {
    // The curtain over every change, made by the first one that asks for it.
    flow.SetChangerMaker([]() -> ISceneChanger* { return &LevelChanger::Instance(); });
    RegisterEntranceScreen(flow);
    RegisterMainMenuScreen(flow);
    RegisterHomeScreen(flow);
    RegisterMapSelectionScreen(flow);
    RegisterGamePlayScreen(flow);
    RegisterLevelStartScreen(flow);
}

}  // namespace Mahjong::Screens
