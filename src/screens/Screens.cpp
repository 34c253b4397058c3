#include "screens/GamePlayScreen.h"
#include "screens/LevelStartScreen.h"
#include "screens/SceneFlow.h"

namespace Mahjong::Screens {

void RegisterScreens(SceneFlow& flow) {
    RegisterGamePlayScreen(flow);
    RegisterLevelStartScreen(flow);
}

}  // namespace Mahjong::Screens
