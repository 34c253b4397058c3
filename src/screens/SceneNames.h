#pragma once
// The scenes of the game, named once: a typed id for code and the name under which the
// scene manager knows each scene.

#include <optional>
#include <string_view>

namespace Mahjong::Screens {

enum class SceneId {
    Entrance,           // the start scene: loads the records and the data, then the main menu
    MainMenu,           // the title and its play button
    LevelSelect,        // the home screen with the maps
    MapSelectionScene,  // the list of maps
    GamePlay,           // a level
    LevelTool,          // the level editor
    Gameplay,           // the level editor's play-test of a level
};

constexpr std::string_view SceneName(SceneId id) {
    switch (id) {
        case SceneId::Entrance: return "Entrance";
        case SceneId::MainMenu: return "MainMenu";
        case SceneId::LevelSelect: return "LevelSelect";
        case SceneId::MapSelectionScene: return "MapSelectionScene";
        case SceneId::GamePlay: return "GamePlay";
        case SceneId::LevelTool: return "LevelTool";
        case SceneId::Gameplay: return "Gameplay";
    }
    return "";
}

inline constexpr SceneId kAllScenes[] = {SceneId::Entrance,          SceneId::MainMenu, SceneId::LevelSelect,
                                         SceneId::MapSelectionScene, SceneId::GamePlay, SceneId::LevelTool,
                                         SceneId::Gameplay};

// The id of a scene name (exact case: "GamePlay" and "Gameplay" are two scenes).
std::optional<SceneId> SceneIdOf(std::string_view name);

}  // namespace Mahjong::Screens
