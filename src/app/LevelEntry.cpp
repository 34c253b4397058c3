#include "app/LevelEntry.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "board/ResourcesHelper.h"
#include "engine/Engine.h"
#include "gameplay/DemoPlayer.h"
#include "gameplay/GamePlayScene.h"
#include "player/Constant.h"
#include "player/EconomyData.h"
#include "player/PlayerManager.h"
#include "screens/GameplayPopups.h"
#include "utils/FileIO.h"

namespace Mahjong::App {

namespace {

// The stand-in for the home screen before a level: the level start popup over the map.
constexpr const char* LEVEL_START_SCENE_NAME = "LevelStart";

bool g_demo = false;
bool g_summaryPrinted = false;

void PrintSummary(const Gameplay::LevelSummary& summary) {
    std::cout << SummaryJson(summary) << std::endl;
    g_summaryPrinted = true;
}

engine::Routine HeartRoutine() {
    while (true) {
        co_await engine::WaitRealSeconds(1.0);
        PlayerManager::Instance().GetHeartSystem().UpdateHeartEverySecond();
    }
}

}  // namespace

std::string SummaryJson(const Gameplay::LevelSummary& s) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", std::isfinite(s.seconds) ? s.seconds : 0.0);
    return "{\"level\":" + std::to_string(s.level) + ",\"result\":\"" + s.result + "\",\"score\":" +
           std::to_string(s.score) + ",\"stars\":" + std::to_string(s.stars) + ",\"turns\":" +
           std::to_string(s.turns) + ",\"seconds\":" + seconds + ",\"shuffles\":" + std::to_string(s.shuffles) +
           ",\"bombs\":" + std::to_string(s.bombs) + "}";
}

bool StartLevel(engine::Engine& game, const Options& options, const std::filesystem::path& dataRoot,
                std::string* error, LevelStartMode mode) {
    const int level = *options.level;
    DataManager::SetDataRoot(dataRoot);
    ResourcesHelper::SetDataRoot(dataRoot);
    auto data = options.levelFile.empty() ? ResourcesHelper::getLevelData(level) : ReadLevelFile(options.levelFile);
    if (!data) {
        *error = "cannot play " + (options.levelFile.empty() ? "level " + std::to_string(level) : options.levelFile) +
                 ": " + data.error().Message();
        return false;
    }
    PlayerManager& player = PlayerManager::Instance();
    player.Init();
    engine::Routines::Instance().Start(HeartRoutine());
    // The level is the one being played, on its own map, as the home screen would record it.
    player.SetCurrentPlayingLevel(level);
    player.SetCurrentMap((level - 1) / Constant::TOTAL_LEVEL_EACH_MAP);

    Gameplay::GamePlay::level = level;
    Gameplay::GamePlay::levelData = std::move(*data);
    Gameplay::GamePlay::toolTest = false;
    Gameplay::GamePlay::preStartItems.reset();

    const bool demo = options.demo;
    g_demo = demo;
    game.Scenes().Register(Gameplay::GAMEPLAY_SCENE_NAME, [demo] {
        Gameplay::BuildGamePlayScene();
        if (!demo) return;
        engine::Node* node = engine::Node::Create("DemoPlayer");
        auto* demoPlayer = node->AddBehaviour<Gameplay::DemoPlayer>();
        demoPlayer->game = Gameplay::FindGamePlay();
    });
    if (demo) {
        Gameplay::GamePlay::onLeaveWithoutHome = [](const Gameplay::LevelSummary& summary) {
            PrintSummary(summary);
            engine::Engine::Instance().Quit();
        };
        if (mode != LevelStartMode::Prepare) game.Scenes().LoadScene(Gameplay::GAMEPLAY_SCENE_NAME);
        return true;
    }

    // A player's run: the level start popup first (it spends the heart and hands the
    // boosters to the level), and after the level the start popup of the level that comes
    // next (the next one after a win). Closing the start popup ends the run.
    Screens::InstallGameplayPopups();
    game.Scenes().Register(LEVEL_START_SCENE_NAME, [] {
        const int n = Gameplay::GamePlay::level;
        static const Gameplay::Data::LevelData empty;
        const auto& levelData = Gameplay::GamePlay::levelData ? *Gameplay::GamePlay::levelData : empty;
        Screens::BuildLevelStartScene(
            n, levelData, [] { engine::Engine::Instance().Scenes().LoadScene(Gameplay::GAMEPLAY_SCENE_NAME); },
            [] { engine::Engine::Instance().Quit(); });
    });
    const bool ownFile = !options.levelFile.empty();
    Gameplay::GamePlay::onLeaveWithoutHome = [ownFile](const Gameplay::LevelSummary& summary) {
        PrintSummary(summary);
        int next = summary.level;
        // A level file is tried again and again; shipped levels go on to the next.
        if (summary.result == "win" && !ownFile) {
            if (auto nextData = ResourcesHelper::getLevelData(summary.level + 1)) {
                next = summary.level + 1;
                Gameplay::GamePlay::levelData = std::move(*nextData);
            }
        }
        Gameplay::GamePlay::level = next;
        PlayerManager::Instance().SetCurrentPlayingLevel(next);
        PlayerManager::Instance().SetCurrentMap((next - 1) / Constant::TOTAL_LEVEL_EACH_MAP);
        engine::Engine::Instance().Scenes().LoadScene(LEVEL_START_SCENE_NAME);
    };
    if (mode == LevelStartMode::Continue) game.Scenes().LoadScene(Gameplay::GAMEPLAY_SCENE_NAME);
    if (mode == LevelStartMode::Play) game.Scenes().LoadScene(LEVEL_START_SCENE_NAME);
    return true;
}

void LoadLevelScene(engine::Engine& game, const Options& options) {
    game.Scenes().LoadScene(options.demo ? Gameplay::GAMEPLAY_SCENE_NAME : LEVEL_START_SCENE_NAME);
}

void KeepLevelInPlayAtQuit() {
    if (Gameplay::GamePlay* game = Gameplay::FindGamePlay()) game->SaveInPlay();
}

Gameplay::Data::ReadResult<Gameplay::Data::LevelData> ReadLevelFile(const std::filesystem::path& file) {
    std::string problem;
    const auto text = FileIO::ReadFile(file, FileIO::MAX_LEVEL_FILE_BYTES, &problem);
    if (!text) return Gameplay::Data::ReadError{file.string(), "cannot be read: " + problem};
    return Gameplay::Data::LevelData::ParseJson(*text, file.string());
}

int FinishDemoRun(int runResult) {
    if (!g_demo || g_summaryPrinted || runResult != 0) return runResult;
    // The game-time cap came first: the level never ended, and the run says so.
    Gameplay::LevelSummary summary;
    if (Gameplay::GamePlay* game = Gameplay::FindGamePlay()) summary = game->Summary();
    summary.level = Gameplay::GamePlay::level;
    summary.result = "timeout";
    PrintSummary(summary);
    return 1;
}

}  // namespace Mahjong::App
