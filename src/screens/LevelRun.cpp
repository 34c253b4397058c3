#include "screens/LevelRun.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "board/ResourcesHelper.h"
#include "engine/Engine.h"
#include "gameplay/GamePlay.h"
#include "player/Constant.h"
#include "player/EconomyData.h"
#include "player/PlayerManager.h"
#include "screens/Entrance.h"
#include "screens/GamePlayScreen.h"
#include "screens/HomeController.h"
#include "screens/MainMenuController.h"
#include "screens/SceneFlow.h"

namespace Mahjong::Screens {

namespace {

// The level is the one being played, on its own map, as the home screen would record it.
void SetCurrentLevel(int level) {
    Gameplay::GamePlay::level = level;
    PlayerManager::Instance().SetCurrentPlayingLevel(level);
    PlayerManager::Instance().SetCurrentMap((level - 1) / Constant::TOTAL_LEVEL_EACH_MAP);
}

}  // namespace

std::string SummaryJson(const Gameplay::LevelSummary& s) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", std::isfinite(s.seconds) ? s.seconds : 0.0);
    return "{\"level\":" + std::to_string(s.level) + ",\"result\":\"" + std::string(Gameplay::LevelResultName(s.result)) +
           "\",\"score\":" + std::to_string(s.score) + ",\"stars\":" + std::to_string(s.stars) +
           ",\"turns\":" + std::to_string(s.turns) + ",\"seconds\":" + seconds + "}";
}

bool StartLevelRun(SceneFlow& flow, int level, bool demo, const std::filesystem::path& dataRoot, std::string* error) {
    engine::Engine& game = engine::Engine::Instance();
    PlayerManager::SetPersistentDataPath(game.GetPlatform().PersistentDataPath());
    DataManager::SetDataRoot(dataRoot);
    ResourcesHelper::SetDataRoot(dataRoot);
    auto data = ResourcesHelper::getLevelData(level);
    if (!data) {
        *error = "cannot play level " + std::to_string(level) + ": " + data.error().Message();
        return false;
    }
    if (!demo) {
        // The player's run: the Entrance, then the home screen of the level's map with the
        // level's start popup open (it spends the heart and hands the boosters to the level).
        Entrance::nextScene = SceneId::LevelSelect;
        Entrance::beforeLeaving = [level](std::function<void()> go) {
            SetCurrentLevel(level);
            HomeController::openLevelOnEntry = level;
            go();
        };
        return flow.Go(SceneId::Entrance, SceneChange::AtOnce);
    }
    PlayerManager& player = PlayerManager::Instance();
    player.Init();
    StartHeartRoutine();
    SetCurrentLevel(level);
    Gameplay::GamePlay::levelData = std::move(*data);
    Gameplay::GamePlay::toolTest = false;
    Gameplay::GamePlay::preStartItems.reset();
    GamePlayScreen::autoPlay = true;
    flow.SetAfterLevel([](const Gameplay::LevelSummary& summary) {
        std::cout << SummaryJson(summary) << std::endl;
        engine::Engine::Instance().Quit();
    });
    return flow.Go(SceneId::GamePlay, SceneChange::AtOnce);
}

}  // namespace Mahjong::Screens
