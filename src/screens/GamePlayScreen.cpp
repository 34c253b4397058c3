/*
 * Registers the builder of the level scene, which also adds a demo player when autoPlay is set.
 */
#include "screens/GamePlayScreen.h"

#include "engine/Engine.h"
#include "gameplay/DemoPlayer.h"
#include "gameplay/GamePlayScene.h"
#include "screens/SceneFlow.h"

namespace Mahjong::Screens {

void RegisterGamePlayScreen(SceneFlow& flow) {
    flow.Register(SceneId::GamePlay, {nullptr, [] {
                      Gameplay::BuildGamePlayScene();
                      // The flag is read each time the scene is built, so a change takes effect at
                      // the next load.
                      if (!GamePlayScreen::autoPlay) return;
                      // The demo player answers the level's popups itself.
                      engine::Node* node = engine::Node::Create("DemoPlayer");
                      auto* demoPlayer = node->AddBehaviour<Gameplay::DemoPlayer>();
                      demoPlayer->game = Gameplay::FindGamePlay();
                  }});
}

}  // namespace Mahjong::Screens
