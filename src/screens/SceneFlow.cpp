/*
 * Turns typed scene ids into engine scene loads and decides where a finished level leads. Screens
 * register a builder under an id, and Go looks it up, makes sure the engine knows it, then loads
 * directly or through the curtain changer. While it lives, the flow is also the game's level exit,
 * so LeaveLevel ends in a Go unless an after-level handler takes over.
 */
#include "screens/SceneFlow.h"

#include <string>

#include "engine/Engine.h"
#include "utils/Log.h"

namespace Mahjong::Screens {

namespace {

// The table is sized by ALL_SCENES: an extra row fails to compile, but a missing one leaves an
// entry with the id Entrance and an empty name.
struct SceneEntry {
    SceneId id;
    std::string_view name;
};
// The one place where a scene's name is written.
constexpr std::array<SceneEntry, ALL_SCENES.size()> SCENE_NAMES = {{
    {SceneId::Entrance, "Entrance"},
    {SceneId::MainMenu, "MainMenu"},
    {SceneId::LevelSelect, "LevelSelect"},
    {SceneId::MapSelectionScene, "MapSelectionScene"},
    {SceneId::GamePlay, "GamePlay"},
    {SceneId::LevelTool, "LevelTool"},
    {SceneId::Gameplay, "Gameplay"},
    {SceneId::LevelStart, "LevelStart"},
}};

}  // namespace

std::string_view SceneName(SceneId id) {
    for (const SceneEntry& e : SCENE_NAMES)
        if (e.id == id) return e.name;
    return {};
}

std::optional<SceneId> SceneByName(std::string_view name) {
    for (const SceneEntry& e : SCENE_NAMES)
        if (e.name == name) return e.id;
    return std::nullopt;
}

SceneFlow::SceneFlow() { GameHooks::SetLevelExit(this); }

SceneFlow::~SceneFlow() {
    // The hook is cleared only if it still points here, so another exit installed since then stays
    // in place.
    if (&GameHooks::LevelExit() == this) GameHooks::SetLevelExit(nullptr);
}

void SceneFlow::Register(SceneId id, engine::SceneDefinition definition) {
    // The definition is copied here before the move below; Go and IsBuilt rely on this copy, even
    // when no engine exists yet.
    screens_[id] = definition;
    if (engine::Engine::HasInstance())
        engine::Engine::Instance().Scenes().Register(std::string(SceneName(id)), std::move(definition));
}

bool SceneFlow::IsBuilt(SceneId id) const { return screens_.count(id) != 0; }

void SceneFlow::SetChanger(ISceneChanger* changer) { changer_ = changer; }

void SceneFlow::SetChangerMaker(std::function<ISceneChanger*()> make) { makeChanger_ = std::move(make); }

bool SceneFlow::Go(SceneId id, SceneChange how) {
    const std::string name(SceneName(id));
    auto it = screens_.find(id);
    if (it == screens_.end()) {
        Log::Error("the scene \"" + name + "\" is not built in this game; staying where we are");
        return false;
    }
    // An engine made after the registration (a test's) learns the screen's builder when the
    // screen is first asked for.
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    if (!scenes.Has(name)) scenes.Register(name, it->second);
    if (how != SceneChange::AtOnce && !changer_ && makeChanger_) {
        ISceneChanger* made = makeChanger_();
        // The maker may already have installed a changer through SetChanger; that one wins over
        // the returned pointer. If both are null, the scene loads directly.
        if (!changer_) changer_ = made;
    }
    if (how == SceneChange::AtOnce || !changer_) {
        // A curtain change still waiting is dropped first, or it could later replace the scene
        // loaded here.
        if (changer_) changer_->DropPending();
        scenes.LoadScene(name);
    } else {
        // The name is a local string passed as a view, so a changer that loads later must keep its
        // own copy.
        changer_->LoadScene(name, how == SceneChange::CurtainSkipClose);
    }
    return true;
}

SceneId SceneFlow::NextAfterLevel(const Gameplay::LevelSummary& summary) {
    return summary.playTest ? SceneId::LevelTool : SceneId::LevelSelect;
}

void SceneFlow::SetAfterLevel(std::function<void(const Gameplay::LevelSummary&)> afterLevel) {
    afterLevel_ = std::move(afterLevel);
}

void SceneFlow::LeaveLevel(const Gameplay::LevelSummary& summary) {
    if (afterLevel_) {
        afterLevel_(summary);
        return;
    }
    const SceneId next = NextAfterLevel(summary);
    // Go returns false only for an unregistered scene.
    if (!Go(next, next == SceneId::LevelTool ? SceneChange::AtOnce : SceneChange::Curtain)) {
        // With nowhere to go, the player would be left on a finished level.
        Log::Info("leaving level " + std::to_string(summary.level) + " with nowhere to go; the run ends");
        engine::Engine::Instance().Quit();
    }
}

}  // namespace Mahjong::Screens
