/*
 * Sets the frame rate on Awake, then on Start reaches the two managers before moving to the next
 * scene, so that scene finds them already made.
 */
#include "screens/Entrance.h"

#include "player/EconomyData.h"
#include "player/PlayerManager.h"
#include "screens/SceneFlow.h"

using namespace engine;

namespace Mahjong::Screens {

void Entrance::Awake() { Engine::Instance().SetTargetFrameRate(TARGET_FRAME_RATE); }

void Entrance::Start() {
    PlayerManager::Instance();
    DataManager::Instance();
    auto go = [] { SceneFlow::Instance().Go(nextScene, SceneChange::CurtainSkipClose); };
    if (beforeLeaving) {
        // The hook now holds the move: the scene stays until it calls go.
        beforeLeaving(go);
    } else {
        go();
    }
}

void RegisterEntranceScreen(SceneFlow& flow) {
    flow.Register(SceneId::Entrance, {nullptr, [] {
        Node* cam = Node::Create("Main Camera");
        cam->AddBehaviour<Camera>()->background = Color::Hex(0x14503e);
        Node::Create("Entrance")->AddBehaviour<Entrance>();
    }});
}

}  // namespace Mahjong::Screens
