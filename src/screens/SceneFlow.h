#pragma once
// The game's scenes and the way between them.
//
// Every scene the game loads has a typed id, and its name appears once, in the table of
// SceneFlow.cpp ("MainMenu", "LevelSelect", "MapSelectionScene", "GamePlay", "LevelTool",
// "Gameplay"; the two gameplay names differ in the case of one letter: "GamePlay" is the
// player's level, "Gameplay" the level editor's play-test). Screens never load a scene by
// its name: they ask the flow to Go to an id. A level hands the flow its typed summary when
// the player leaves it, and the flow decides where that leads.
//
// Adding a screen:
//   1. give it an id here and its name in the table of SceneFlow.cpp (if it is new);
//   2. in the screen's own source file, write its registration,
//        void RegisterMapSelectionScreen(SceneFlow& flow) {
//            flow.Register(SceneId::MapSelectionScene, {nullptr, [] { BuildMapSelection(); }});
//        }
//   3. add the one line that calls it to RegisterScreens (Screens.cpp).
// A scene with no registration is still known by name: going there is refused with a log
// line and the current scene stays.
//
// Go is the one door for a scene change. The curtain changer (LevelChanger) works behind
// it: the game's screens (RegisterScreens) give the flow the way to make it when the first
// curtain change is asked for, and it installs itself with SetChanger; without one the
// scene is simply loaded between frames. The level editor and its play-test change at
// once, without the changer (SceneChange::AtOnce).

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "engine/SceneManager.h"
#include "gameplay/LevelSummary.h"
#include "services/game/GameHooks.h"
#include "utils/SingleInstance.h"

namespace Mahjong::Screens {

enum class SceneId {
    Entrance,           // the start scene: the player's records and the data, then the main menu
    MainMenu,
    LevelSelect,        // the home screen with the current map
    MapSelectionScene,  // the list of maps
    GamePlay,           // a level being played
    LevelTool,          // the level editor
    Gameplay,           // the level editor's play-test of a level, back to the editor
    LevelStart,         // the level start popup over a map's picture, for a level file from the command line
};
inline constexpr std::array<SceneId, 8> ALL_SCENES = {SceneId::Entrance,          SceneId::MainMenu,
                                                       SceneId::LevelSelect,       SceneId::MapSelectionScene,
                                                       SceneId::GamePlay,          SceneId::LevelTool,
                                                       SceneId::Gameplay,          SceneId::LevelStart};

// The scene's name as the engine loads it.
std::string_view SceneName(SceneId id);
// The id of a scene name; the case of every letter counts ("Gameplay" is not "GamePlay").
std::optional<SceneId> SceneByName(std::string_view name);

enum class SceneChange {
    Curtain,           // the changer's closing curtain, the load, the opening curtain
    CurtainSkipClose,  // straight to the load, then the opening curtain (the first scene)
    AtOnce,            // loaded between frames, without the changer
};

// What the curtain changer offers the flow, and only the flow: screens ask the flow. A
// request made while another is pending replaces it; a scene changed to at once, without
// the changer, drops the change it has not loaded yet (the newest request wins).
class ISceneChanger {
public:
    virtual ~ISceneChanger() = default;

private:
    friend class SceneFlow;
    virtual void LoadScene(std::string_view sceneName, bool skipCloseAnim) = 0;
    virtual void DropPending() {}
};

class SceneFlow : public SingleInstance<SceneFlow>, public ILevelExit {
public:
    // The flow takes the player on from every level left while it lives.
    SceneFlow();
    ~SceneFlow() override;

    // A screen's one registration (from the screen's own file); a second one replaces it.
    void Register(SceneId id, engine::SceneDefinition definition);
    bool IsBuilt(SceneId id) const;

    // Null puts back the plain change between frames.
    void SetChanger(ISceneChanger* changer);
    // Makes the changer when a curtain change finds none installed (null: none is made).
    void SetChangerMaker(std::function<ISceneChanger*()> make);

    // Changes to the scene. A scene not built is refused: a log line, false, and the current
    // scene stays.
    bool Go(SceneId id, SceneChange how = SceneChange::Curtain);

    // Where a level leads when the player leaves it: back to the level editor after its
    // play-test (at once), else to the home screen.
    static SceneId NextAfterLevel(const Gameplay::LevelSummary& summary);
    // A run that takes the player on from levels itself (the command line's level run)
    // sets this; null gives the levels back to NextAfterLevel.
    void SetAfterLevel(std::function<void(const Gameplay::LevelSummary&)> afterLevel);
    void LeaveLevel(const Gameplay::LevelSummary& summary) override;

private:
    std::map<SceneId, engine::SceneDefinition> screens_;
    ISceneChanger* changer_ = nullptr;
    std::function<ISceneChanger*()> makeChanger_;
    std::function<void(const Gameplay::LevelSummary&)> afterLevel_;
};

// Registers every screen of the game with the flow (Screens.cpp: one line per screen).
void RegisterScreens(SceneFlow& flow);

}  // namespace Mahjong::Screens
