// The browser build's files that come after the first frame. The page preloads what the
// main menu shows; once it is on screen the page fetches the rest in packages: the pictures
// of the first map and of a level, then the sounds, then the other maps' pictures. The game
// starts silent and its tunes start when they have come; a scene that shows pictures still
// coming waits for them behind the closed curtain.

#include "app/WebFiles.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/audio/Audio.h"
#include "player/PlayerManager.h"

namespace Mahjong::App {

namespace {
bool allArrived = false;  // every package has come (or failed: nothing more will come)
}

bool WebScenePicturesIn(std::string_view scene) {
    if (allArrived || scene == "Entrance" || scene == "MainMenu") return true;
    const engine::Resources& resources = engine::Engine::Instance().GetResources();
    const std::string map = std::to_string(PlayerManager::Instance().GetCurrentMapId());
    const std::string pictures[] = {"Gameplay/TileFront.png",           "Gameplay/Tiles.png",
                                    "Backgrounds/IngameBg0.png",        "Backgrounds/IngameBg" + map + ".png",
                                    "Backgrounds/MapBg" + map + ".png", "Maps/MapView" + map + ".png",
                                    "Maps/MapDecor" + map + ".png",     "UI/MapThumbs.png"};
    for (const std::string& picture : pictures)
        if (!resources.Exists(picture)) return false;
    return true;
}

}  // namespace Mahjong::App

extern "C" {

// A package of files has been written into the data folder (all: the last one, or the
// page gives up on the rest): a tune the game asked for before its file came starts now.
EMSCRIPTEN_KEEPALIVE void mahjong_web_files_arrived(int all) {
    if (all) Mahjong::App::allArrived = true;
    engine::Audio::Instance().Music().ClipsArrived();
}

}  // extern "C"
