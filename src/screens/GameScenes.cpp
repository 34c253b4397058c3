/*
 * Fills the scene manager with the game's scenes, each through its own registering function, then
 * joins the level to the scene changer. The popups are installed before the level's scene is
 * registered. The two editor scenes come last and are built by BuildEditorNotice.
 */
#include "screens/GameScenes.h"

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GamePlayScene.h"
#include "screens/Entrance.h"
#include "screens/GameplayPopups.h"
#include "screens/HomeController.h"
#include "screens/LevelChanger.h"
#include "screens/MainMenuController.h"
#include "screens/MapSelectController.h"
#include "screens/PopupKit.h"
#include "utils/Log.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

namespace {

// The editor's scenes until the editor is part of the build: a clear notice and the way
// back, never an empty screen.
void BuildEditorNotice(SceneId id) {
    Log::Error("the scene \"" + std::string(SceneName(id)) + "\" (the level editor) is not part of this build");
    // The back key does the same as the Back button below, so both ways out lead to LevelSelect.
    Engine::Instance().SetBackKeyHandler(
        [] { LevelChanger::Instance().LoadScene(SceneId::LevelSelect, false); });
    Node::Create("Main Camera")->AddBehaviour<Camera>()->background = Color::Hex(0x14503e);
    Node* canvas = Node::Create("EditorNotice");
    canvas->AddBehaviour<Canvas>();
    RectTransform::On(canvas)->Stretch();
    Kit::Frame f = Kit::MakeFrame("Notice", canvas, {900, 600});
    Kit::Ribbon(f.panel, "Level editor", 700);
    Kit::Label("Message", f.panel, "The level editor is not part of this build.", 52, {760, 240}, {0, 40});
    Button* back = Kit::MakeButton("BackBtn", f.panel, Kit::Widget("buttonGreen"), "Back", {360, 130}, {0, -190});
    back->AddListener([] { LevelChanger::Instance().LoadScene(SceneId::LevelSelect, false); });
}

}  // namespace

void RegisterGameScenes(SceneManager& scenes) {
    RegisterEntranceScene(scenes);
    RegisterMainMenuScene(scenes);
    RegisterHomeScene(scenes);
    RegisterMapSelectScene(scenes);
    InstallGameplayPopups();
    Gameplay::RegisterGamePlayScene(scenes);
    // An editor scene registered earlier under the same name is kept; the notice fills only the
    // gaps. Each lambda copies `id`, because the loop variable is gone by the time the scene is
    // built.
    for (SceneId id : {SceneId::LevelTool, SceneId::Gameplay})
        if (!scenes.Has(SceneName(id))) scenes.Register(std::string(SceneName(id)), [id] { BuildEditorNotice(id); });
    // The level goes back through the curtain too.
    Gameplay::GamePlay::changeScene = [](const std::string& name) { LevelChanger::Instance().LoadScene(name, false); };
}

}  // namespace Mahjong::Screens
