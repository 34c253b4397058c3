/*
 * Builds the main menu scene and runs what has to be going once the player is in the game.
 * BuildMainMenu lays out the canvas and attaches the controller, whose Start then readies the
 * player data, the heart routine, the home music and the notifications. The heart routine lives in
 * a file-wide handle rather than in the controller, so it is shared by each screen that asks for
 * it.
 */
#include "screens/MainMenuController.h"

#include "engine/ui/RectTransform.h"
#include "player/PlayerManager.h"
#include "screens/SceneFlow.h"
#include "screens/MessageConfirmPopup.h"
#include "screens/PopupKit.h"
#include "services/game/GameHooks.h"
#include "services/game/NotificationManager.h"
#include "services/game/SoundController.h"
#include "utils/Log.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

namespace {
// The one heart routine of the process (a runner made anew, as after the engine's restart,
// ends it, and the next start makes it again).
RoutineHandle g_heartRoutine;

// Waits before it updates, so the first update comes a second after the start; a screen that needs
// the hearts sooner must check them itself.
Routine HeartEverySecond() {
    while (true) {
        co_await WaitRealSeconds(1.0);
        PlayerManager::Instance().GetHeartSystem().UpdateHeartEverySecond();
    }
}

void PlayHomeMusic() {
    if (SoundController::HasInstance()) SoundController::PlayHomeBgMusic();
}
}  // namespace

// May be called on each entry to a screen: while the routine runs the call does nothing. A second
// loop beside it would update the hearts twice a second.
void StartHeartRoutine() {
    if (g_heartRoutine.IsRunning()) return;
    g_heartRoutine = Routines::Instance().Start(HeartEverySecond());
}

void MainMenuController::Start() {
    BaseController::Start();
    PlayerManager::Instance().Init();
    StartHeartRoutine();
    PlayHomeMusic();
    NotificationManager::ScheduleNotification();
}

void MainMenuController::GotoLevelSelect() { SceneFlow::Instance().Go(SceneId::LevelSelect); }

void MainMenuController::OnBackBtn() {
    MessageConfirmPopup::Show(view ? view : GetNode(), "Quit game?", "Would you like to quit the game?",
                              [] { Engine::Instance().Quit(); }, nullptr, false, false);
}

MainMenuController* BuildMainMenu() {
    Node* cam = Node::Create("Main Camera");
    cam->AddBehaviour<Camera>()->background = Color::Hex(0x0f3f30);
    Node* canvas = Node::Create("MainMenu");
    canvas->AddBehaviour<Canvas>();
    RectTransform::On(canvas)->Stretch();
    Node* bg = CreateNode("Background", canvas);
    RectTransform::On(bg)->Stretch(-300, -400, -300, -400);
    AddImage(bg, Resources::Instance().Load("Backgrounds/MenuBg"))->preserveAspect = false;

    // The title: the game's name on one row of tiles, which fits the design's width
    // with room at both sides, and the subtitle under it.
    Node* title = CreateNode("Title", canvas);
    auto* titleRt = RectTransform::On(title);
    titleRt->SetAnchor({0.5f, 0.72f});
    titleRt->SetSize({960, 200});
    const std::string word = "MAHJONG";
    for (int i = 0; i < 7; ++i) {
        // Centres the seven tiles on the title: x runs from -372 (i = 0) through 0 (i = 3) to 372
        // (i = 6). With tiles 134 wide the row spans 878 of the title's 960 units.
        const float x = (float(i) - 3.f) * 124.f;
        const float y = -40.f;
        Node* tile = Kit::Box(("Tile" + std::to_string(i)).c_str(), title, {134, 172}, {x, y});
        AddImage(tile, Resources::Instance().Load("Gameplay/Tiles", "emptyTile"));
        Kit::Label("Letter", tile, std::string(1, word[std::size_t(i)]), 104, {114, 134}, {-6, 7}, 0xa8322d);
        // Each tile drops 0.08 s after its left neighbour, so the last one starts at 0.48 s and
        // lands at 1.08 s.
        Tween::LocalMoveY(tile, y, 0.6f)->SetEase(Ease::OutBounce)->SetDelay(0.08f * float(i))->SetTarget(tile);
        tile->SetLocalPosition({x, y + 1400, 0});
    }
    Text* sub = Kit::Title(canvas, "Solitaire", {900, 160}, {0, 0}, 120);
    auto* subRt = RectTransform::On(sub->GetNode());
    subRt->SetAnchor({0.5f, 0.5f});
    subRt->SetAnchoredPosition({0, 120});

    auto* menu = canvas->AddBehaviour<MainMenuController>();
    menu->view = canvas;
    menu->playButton = Kit::MakeButton("PlayButton", canvas, Kit::Widget("buttonGreen"), "Play", {520, 190},
                                       {0, -260}, 96);
    auto* playRt = RectTransform::On(menu->playButton->GetNode());
    // Replaces the place given to MakeButton: the button's anchored position is now zero from a
    // point 38% up the canvas, so it follows the screen's height.
    playRt->SetAnchor({0.5f, 0.38f});
    playRt->SetAnchoredPosition({0, 0});
    menu->playButton->AddListener([menu] { menu->GotoLevelSelect(); });
    Text* version = Kit::Label("Version", canvas, "version " + MainMenuController::versionText, 36, {600, 60},
                               {0, 0}, 0xc9dccf);
    auto* vRt = RectTransform::On(version->GetNode());
    vRt->SetAnchor({0.5f, 0});
    vRt->SetAnchoredPosition({0, 60});
    return menu;
}

void RegisterMainMenuScreen(SceneFlow& flow) {
    flow.Register(SceneId::MainMenu, {nullptr, [] { BuildMainMenu(); }});
}

}  // namespace Mahjong::Screens
