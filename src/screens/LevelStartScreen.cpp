#include "screens/LevelStartScreen.h"

#include "board_view/ResourcesController.h"
#include "engine/ui/Widgets.h"
#include "gameplay/GamePlay.h"
#include "player/PlayerManager.h"
#include "screens/LevelStartPopup.h"
#include "screens/MainMenuController.h"
#include "screens/OutOfHeartPopup.h"
#include "screens/SceneFlow.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

void BuildLevelStartScene(int level, const Gameplay::Data::LevelData& levelData, std::function<void()> onPlay,
                          std::function<void()> onClose) {
    // The hearts as the home screen keeps them: the ones grown back while the game was shut
    // are counted before the first look, and the countdown runs while the player waits here.
    PlayerManager& player = PlayerManager::Instance();
    player.Init();
    StartHeartRoutine();
    player.checkHeart();
    Node::Create("Camera")->AddBehaviour<Camera>();
    Node* canvas = Node::Create("LevelStartScreen");
    canvas->AddBehaviour<Canvas>();
    Node* bg = CreateNode("Background", canvas);
    RectTransform::On(bg)->Stretch(-200, -300, -200, -300);
    const int map = player.GetCurrentMapId();
    SpritePtr picture = ResourcesController::Instance().MapBg.ClampedAt(map);
    if (!picture) picture = ResourcesController::Instance().IngameBg.ClampedAt(map);
    auto* image = AddImage(bg, picture);
    image->preserveAspect = false;
    Node* layer = CreateNode("PopupLayer", canvas);
    RectTransform::On(layer)->Stretch();
    RegisterPopupTemplates();
    auto openStart = [layer, levelData, level, onPlay, onClose] {
        LevelStartPopup::Show(layer, levelData, level, onPlay, onClose);
    };
    if (player.CanConsumeHeart()) {
        openStart();
    } else {
        // No heart to start with: the out-of-heart popup first, as the home screen does.
        OutOfHeartPopup::Show(layer, openStart, onClose);
    }
}

void RegisterLevelStartScreen(SceneFlow& flow) {
    flow.Register(SceneId::LevelStart, {nullptr, [] {
                      // Static, so the reference below stays valid; with no level data set, the
                      // popup gets an empty level instead of a null dereference.
                      static const Gameplay::Data::LevelData empty;
                      const auto& levelData = Gameplay::GamePlay::levelData ? *Gameplay::GamePlay::levelData : empty;
                      BuildLevelStartScene(
                          Gameplay::GamePlay::level, levelData, [] { SceneFlow::Instance().Go(SceneId::GamePlay); },
                          [] { Engine::Instance().Quit(); });
                  }});
}

}  // namespace Mahjong::Screens
