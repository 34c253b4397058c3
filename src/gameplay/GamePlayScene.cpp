/*
 * Assembles the level scene node by node in the engine's current world and hands the finished
 * parts to one another through plain pointers and callbacks. Order matters: the camera comes
 * before the background and the HUD that use it, and the controller comes last because it receives
 * all the others. During play, presses on the board go to the controller, animation effects go
 * through a host to the sounds, toasts and labels, and HUD camera changes refit the background.
 */
#include "gameplay/GamePlayScene.h"

#include <algorithm>

#include "board_view/BoardView.h"
#include "board_view/ResourcesController.h"
#include "engine/Engine.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GameplayUI.h"
#include "gameplay/ScorePool.h"
#include "gameplay/anim/AnimationController.h"
#include "services/game/GameHooks.h"
#include "services/game/SoundController.h"

namespace Mahjong::Gameplay {

using namespace engine;

namespace {

// Keeps the background filling the camera's view, behind every tile layer. It rides on
// the camera's node; the HUD calls Fit whenever it changes the camera's size.
class BackgroundFit : public Behaviour {
public:
    // Neither pointer is owned. Both are filled in after the behaviour is added, and until then
    // Fit does nothing.
    Camera* cam = nullptr;
    SpriteRenderer* image = nullptr;
    void Fit() {
        if (!cam || !image) return;
        // The orthographic size is half the view's height, so 9.6 gives a view 19.2 units high.
        const float h = 2 * cam->OrthographicSize();
        const float w = h * Screen::DesignWidth() / Screen::DesignHeight();
        // The picture covers the view keeping its own proportions.
        const Vec2 pic = image->GetSprite() ? image->GetSprite()->Size() : Vec2{w, h};
        // The larger ratio wins, so no edge is left bare. With a view of 10 by 20 and a picture of
        // 20 by 20, the ratios are 0.5 and 1; scale 1 fills the height and the sides overhang.
        const float scale = std::max(w / pic.x, h / pic.y);
        image->SetSize({pic.x * scale, pic.y * scale});
    }
};

// The animations' sounds, toast and floating labels, passed on to the scene's services.
class GameplayAnimationHost : public Behaviour, public AnimationHost {
public:
    ScorePool* scorePool = nullptr;
    GameplayUI* ui = nullptr;
    void PlayClick() override { SoundController::PlayClick(); }
    void PlayCollideTiles(int pitch) override { SoundController::PlayCollideTiles(pitch); }
    void PlayFreeBear() override { SoundController::PlayFreeBear(); }
    void PlayCelebrate() override { SoundController::PlayCelebrate(); }
    void PlayShuffleSound() override { SoundController::PlayShuffleSound(); }
    void PlayStarMap() override { SoundController::PlayStarMap(); }
    void PlayHighlightSound() override { SoundController::PlayLightEffect(); }
    void ShowToast(const std::string& text) override {
        GameHooks::Toaster().ShowToast(text);
        if (ui) ui->ShowToast(text);
    }
    void ShowScore(int score, Vec2 screenPoint) override {
        if (scorePool) scorePool->ShowScore(score, screenPoint);
    }
    void ShowText(const std::string& text, Vec2 screenPoint) override {
        if (scorePool) scorePool->ShowText(text, screenPoint);
    }
};

}  // namespace

// The null becomes an empty factory, which makes the overload below add a plain GamePlay.
void BuildGamePlayScene() { BuildGamePlayScene(nullptr); }

void BuildGamePlayScene(const GamePlayFactory& makeController) {
    Engine& game = Engine::Instance();
    game.SetTargetFrameRate(200);

    Node* camNode = Node::Create("Main Camera");
    camNode->SetLocalPosition({0, 0, -10});
    auto* cam = camNode->AddBehaviour<Camera>();
    cam->SetOrthographicSize(9.6f);
    cam->background = Color::Hex(0x1d3b4f);

    Node* bgNode = Node::Create("Background", camNode);
    // Local to the camera, which sits at z -10, so the picture lies at z 50 in the world.
    bgNode->SetLocalPosition({0, 0, 60});
    auto* bg = bgNode->AddBehaviour<SpriteRenderer>(ResourcesController::Instance().IngameBg.ClampedAt(0));
    auto* fit = bgNode->AddBehaviour<BackgroundFit>();
    fit->cam = cam;
    fit->image = bg;
    fit->Fit();

    Node* boardNode = Node::Create("BoardView");
    auto* boardView = boardNode->AddBehaviour<BoardView>();
    boardView->playSelectSound = [] { SoundController::PlaySelectTile(); };

    GameplayUI* ui = GameplayUI::Create(cam);
    ui->onCameraChanged = [fit] { fit->Fit(); };
    auto* scorePool = ui->effectLayer->AddBehaviour<ScorePool>();

    Node* controllerNode = Node::Create("GamePlay");
    auto* host = controllerNode->AddBehaviour<GameplayAnimationHost>();
    host->scorePool = scorePool;
    host->ui = ui;
    auto* anim = controllerNode->AddBehaviour<AnimationController>();
    anim->cam = cam;
    anim->SetHost(host);
    // A factory must return a non-null controller, as its fields are set straight afterwards.
    GamePlay* controller =
        makeController ? makeController(controllerNode) : controllerNode->AddBehaviour<GamePlay>();
    controller->bg = bg;
    controller->gameplayUI = ui;
    controller->boardView = boardView;
    controller->animationController = anim;
    // The node reference is tested first, so a press arriving after the controller's node is gone
    // never reaches the raw pointer.
    boardView->onPointerDown = [ref = controllerNode->Ref(), controller](PointerEvent& e) {
        if (ref) controller->OnBoardViewPointerDown(e);
    };
}

GamePlay* FindGamePlay() {
    // The name must match the one given to the controller's node above.
    Node* n = Engine::Instance().GetWorld().FindByName("GamePlay");
    return n ? n->Get<GamePlay>() : nullptr;
}

}  // namespace Mahjong::Gameplay
