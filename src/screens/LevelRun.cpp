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
#include "screens/GamePlayScreen.h"
#include "screens/SceneFlow.h"

namespace Mahjong::Screens {

namespace {

engine::Routine HeartRoutine() {
    while (true) {
        co_await engine::WaitRealSeconds(1.0);
        PlayerManager::Instance().GetHeartSystem().UpdateHeartEverySecond();
    }
}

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
    PlayerManager& player = PlayerManager::Instance();
    player.Init();
    engine::Routines::Instance().Start(HeartRoutine());
    SetCurrentLevel(level);
    Gameplay::GamePlay::levelData = std::move(*data);
    Gameplay::GamePlay::toolTest = false;
    Gameplay::GamePlay::preStartItems.reset();
    GamePlayScreen::autoPlay = demo;

    if (demo) {
        flow.SetAfterLevel([](const Gameplay::LevelSummary& summary) {
            std::cout << SummaryJson(summary) << std::endl;
            engine::Engine::Instance().Quit();
        });
        return flow.Go(SceneId::GamePlay, SceneChange::AtOnce);
    }
    // The level start popup comes first: it spends the heart and hands the boosters to the
    // level.
    flow.SetAfterLevel([&flow](const Gameplay::LevelSummary& summary) {
        std::cout << SummaryJson(summary) << std::endl;
        int next = summary.level;
        if (summary.result == Gameplay::LevelResult::Win) {
            if (auto nextData = ResourcesHelper::getLevelData(summary.level + 1)) {
                next = summary.level + 1;
                Gameplay::GamePlay::levelData = std::move(*nextData);
            }
        }
        SetCurrentLevel(next);
        flow.Go(SceneId::LevelStart);
    });
    return flow.Go(SceneId::LevelStart, SceneChange::AtOnce);
}

}  // namespace Mahjong::Screens
