/*
 * Runs one level as a demo and reports it. StartDemoLevel reads the level, prepares the player,
 * fills the static fields of GamePlay, and loads a gameplay scene with a DemoPlayer added; when
 * the level is left, the callback prints SummaryJson's line and quits the engine.
 */
#include "app/LevelEntry.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "board/ResourcesHelper.h"
#include "engine/Engine.h"
#include "gameplay/DemoPlayer.h"
#include "gameplay/GamePlayScene.h"
#include "player/Constant.h"
#include "player/PlayerManager.h"
#include "screens/MainMenuController.h"

namespace Mahjong::App {

std::string SummaryJson(const Gameplay::LevelSummary& s) {
    char seconds[32];
    // JSON has no infinity or NaN, so such a time is written as 0.00.
    std::snprintf(seconds, sizeof seconds, "%.2f", std::isfinite(s.seconds) ? s.seconds : 0.0);
    return "{\"level\":" + std::to_string(s.level) + ",\"result\":\"" + s.result + "\",\"score\":" +
           std::to_string(s.score) + ",\"stars\":" + std::to_string(s.stars) + ",\"turns\":" +
           std::to_string(s.turns) + ",\"seconds\":" + seconds + "}";
}

bool StartDemoLevel(engine::Engine& game, int level, std::string* error) {
    auto data = ResourcesHelper::getLevelData(level);
    // Checked before the player is touched, so a level that cannot be read changes no player
    // state.
    if (!data) {
        *error = "cannot play level " + std::to_string(level) + ": " + data.error().Message();
        return false;
    }
    PlayerManager& player = PlayerManager::Instance();
    player.Init();
    Screens::StartHeartRoutine();
    // The level is the one being played, on its own map, as the home screen would record it.
    player.SetCurrentPlayingLevel(level);
    player.SetCurrentMap((level - 1) / Constant::TOTAL_LEVEL_EACH_MAP);

    // These statics carry the level into the scene, whose builder takes no arguments, so they are
    // set before LoadScene.
    Gameplay::GamePlay::level = level;
    Gameplay::GamePlay::levelData = std::move(*data);
    Gameplay::GamePlay::toolTest = false;
    Gameplay::GamePlay::preStartItems.reset();
    game.Scenes().Register(Gameplay::GAMEPLAY_SCENE_NAME, [] {
        Gameplay::BuildGamePlayScene();
        engine::Node* node = engine::Node::Create("DemoPlayer");
        node->AddBehaviour<Gameplay::DemoPlayer>()->game = Gameplay::FindGamePlay();
    });
    Gameplay::GamePlay::onLevelLeft = [](const Gameplay::LevelSummary& summary) {
        // endl flushes the line before the engine is told to quit.
        std::cout << SummaryJson(summary) << std::endl;
        engine::Engine::Instance().Quit();
    };
    game.Scenes().LoadScene(Gameplay::GAMEPLAY_SCENE_NAME);
    return true;
}

}  // namespace Mahjong::App
