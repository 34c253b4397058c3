#include "screens/LevelRun.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "board/LevelValidation.h"
#include "board/ResourcesHelper.h"
#include "engine/Engine.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GamePlayScene.h"
#include "player/Constant.h"
#include "player/EconomyData.h"
#include "player/PlayerManager.h"
#include "screens/Entrance.h"
#include "screens/GamePlayScreen.h"
#include "screens/HomeController.h"
#include "screens/MainMenuController.h"
#include "screens/SceneFlow.h"
#include "utils/FileIO.h"

namespace Mahjong::Screens {

namespace {

// The run plays a level file of its own (not a shipped level on a map).
bool g_ownFile = false;

// The level is the one being played, on its own map, as the home screen would record it.
void SetCurrentLevel(int level) {
    PlayerManager::Instance().SetCurrentPlayingLevel(level);
    PlayerManager::Instance().SetCurrentMap((level - 1) / Constant::TOTAL_LEVEL_EACH_MAP);
}

bool g_demo = false;
bool g_summaryPrinted = false;

void PrintSummary(const Gameplay::LevelSummary& summary) {
    std::cout << SummaryJson(summary) << std::endl;
    g_summaryPrinted = true;
}

}  // namespace

std::string SummaryJson(const Gameplay::LevelSummary& s) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", std::isfinite(s.seconds) ? s.seconds : 0.0);
    return "{\"level\":" + std::to_string(s.level) + ",\"result\":\"" +
           std::string(Gameplay::LevelResultName(s.result)) + "\",\"score\":" + std::to_string(s.score) +
           ",\"stars\":" + std::to_string(s.stars) + ",\"turns\":" + std::to_string(s.turns) +
           ",\"seconds\":" + seconds + ",\"shuffles\":" + std::to_string(s.shuffles) +
           ",\"bombs\":" + std::to_string(s.bombs) + "}";
}

bool StartLevelRun(SceneFlow& flow, int level, bool demo, const std::filesystem::path& dataRoot, std::string* error,
                   const std::filesystem::path& levelFile, LevelRunStart start,
                   std::optional<Gameplay::LevelInPlay> resume) {
    engine::Engine& game = engine::Engine::Instance();
    g_summaryPrinted = false;  // a new run has printed nothing yet
    PlayerManager::SetPersistentDataPath(game.GetPlatform().PersistentDataPath());
    DataManager::SetDataRoot(dataRoot);
    ResourcesHelper::SetDataRoot(dataRoot);
    auto data = levelFile.empty() ? ResourcesHelper::getLevelData(level) : ReadLevelFile(levelFile);
    if (!data) {
        *error = "cannot play " + (levelFile.empty() ? "level " + std::to_string(level) : levelFile.string()) + ": " +
                 data.error().Message();
        return false;
    }
    PlayerManager& player = PlayerManager::Instance();
    player.Init();
    StartHeartRoutine();
    SetCurrentLevel(level);
    // The level start popup, when one comes, hands the level again with its boosters.
    Gameplay::GamePlay::Hand(resume ? Gameplay::LevelRequest::Continue(level, std::move(*data), std::move(*resume))
                                    : Gameplay::LevelRequest::Play(level, std::move(*data)));
    GamePlayScreen::autoPlay = demo;
    g_demo = demo;
    g_summaryPrinted = false;  // a new run has printed nothing yet

    if (demo) {
        flow.SetAfterLevel([](const Gameplay::LevelSummary& summary) {
            PrintSummary(summary);
            engine::Engine::Instance().Quit();
        });
        return start == LevelRunStart::Prepare || flow.Go(SceneId::GamePlay, SceneChange::AtOnce);
    }
    g_ownFile = !levelFile.empty();
    if (!g_ownFile) {
        // A shipped level: the Entrance, then the home screen of the level's map with the
        // level's start popup open (it spends the heart and hands the boosters to the level).
        Entrance::nextScene = SceneId::LevelSelect;
        Entrance::beforeLeaving = [level](std::function<void()> go) {
            SetCurrentLevel(level);
            HomeController::openLevelOnEntry = level;
            go();
        };
        // Each level left prints its summary line; the player goes on where the game leads.
        flow.SetAfterLevel([&flow](const Gameplay::LevelSummary& summary) {
            PrintSummary(summary);
            flow.Go(SceneFlow::NextAfterLevel(summary));
        });
        if (start == LevelRunStart::Prepare) return true;
        return flow.Go(start == LevelRunStart::Continue ? SceneId::GamePlay : SceneId::Entrance, SceneChange::AtOnce);
    }
    // A level file: its level start popup comes first, and it is tried again after each end.
    flow.SetAfterLevel([&flow](const Gameplay::LevelSummary& summary) {
        PrintSummary(summary);
        SetCurrentLevel(summary.level);
        flow.Go(SceneId::LevelStart);
    });
    if (start == LevelRunStart::Prepare) return true;
    return flow.Go(start == LevelRunStart::Continue ? SceneId::GamePlay : SceneId::LevelStart, SceneChange::AtOnce);
}

void GoToLevelRun(SceneFlow& flow, bool demo) {
    flow.Go(demo ? SceneId::GamePlay : (g_ownFile ? SceneId::LevelStart : SceneId::Entrance), SceneChange::AtOnce);
}

Gameplay::Data::ReadResult<Gameplay::Data::LevelData> ReadLevelFile(const std::filesystem::path& file) {
    std::string problem;
    const auto text = FileIO::ReadFile(file, FileIO::MAX_LEVEL_FILE_BYTES, &problem);
    if (!text) return Gameplay::Data::ReadError{file.string(), "cannot be read: " + problem};
    return Gameplay::Data::ReadPlayableLevel(*text, file.string());
}

int FinishDemoRun(int runResult) {
    if (!g_demo || g_summaryPrinted || runResult != 0) return runResult;
    // The game-time cap came first: the level never ended, and the run says so.
    Gameplay::LevelSummary summary;
    if (Gameplay::GamePlay* game = Gameplay::FindGamePlay()) summary = game->Summary();
    summary.level = Gameplay::GamePlay::level;
    summary.result = Gameplay::LevelResult::Timeout;
    PrintSummary(summary);
    return 1;
}

void KeepLevelInPlayAtQuit() {
    if (Gameplay::GamePlay* game = Gameplay::FindGamePlay()) game->SaveInPlay();
}

}  // namespace Mahjong::Screens
