// The home screen at phone size (720 by 1280, software renderer, dummy video unless there
// is a display): a frame while the map scrolls with all 60 level buttons on it (goal: under
// 5 ms), and for every scene of the table the time from the end of the closing curtain to
// the new scene's first drawn frame (goal: under 150 ms). Idle CPU in a window:
// bench/screens/home_idle_cpu.sh.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/GameServices.h"
#include "board/ResourcesHelper.h"
#include "board_view/ResourcesController.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlPlatform.h"
#include "gameplay/GamePlay.h"
#include "player/EconomyData.h"
#include "player/PlayerManager.h"
#include "screens/HomeController.h"
#include "screens/LevelChanger.h"
#include "screens/SceneFlow.h"

namespace {

using namespace Mahjong;
using namespace Mahjong::Screens;

const std::filesystem::path kData = std::filesystem::path(MAHJONG_SOURCE_DIR) / "data";

struct Game {
    std::unique_ptr<engine::Engine> engine;
    // The game's services, as `main` makes them.
    std::unique_ptr<Mahjong::App::GameServices> services;
    std::unique_ptr<SceneFlow> flow;
};

Game MakeGame() {
    const char* d = std::getenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", d && *d ? "x11" : "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::PlatformConfig pc;
    pc.headless = !(d && *d);
    pc.softwareRenderer = true;
    pc.windowWidth = 720;
    pc.windowHeight = 1280;
    pc.saveDir = std::filesystem::temp_directory_path() / ("mahjong_screens_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(pc.saveDir);
    std::filesystem::create_directories(pc.saveDir);
    engine::EngineConfig ec;
    ec.dataRoot = kData;
    ec.fixedStep = 1.0 / 60.0;
    Game g;
    g.engine = std::make_unique<engine::Engine>(engine::sdl::CreatePlatform(pc, nullptr), ec);
    ResourcesController::ResetInstance();
    ResourcesHelper::SetDataRoot(kData);
    DataManager::SetDataRoot(kData);
    DataManager::ResetInstance();
    PlayerManager::SetPersistentDataPath(pc.saveDir);
    PlayerManager::ResetInstance();
    g.services = std::make_unique<Mahjong::App::GameServices>();
    g.flow = std::make_unique<SceneFlow>();
    RegisterScreens(*g.flow);
    return g;
}

bool StepUntilScene(engine::Engine& e, std::string_view name, int frames = 600) {
    for (int i = 0; i < frames && e.Scenes().ActiveScene() != name; ++i) e.Step();
    return e.Scenes().ActiveScene() == name;
}

void BM_HomeFrame_MapScrolling(benchmark::State& state) {
    Game g = MakeGame();
    PlayerManager::Instance().GetProfile().level1SelectTutorialDone = true;
    PlayerManager::Instance().GetProgress().SetUnlockedLevelsOfMap(0, 30);
    SceneFlow::Instance().Go(SceneId::LevelSelect, SceneChange::CurtainSkipClose);
    if (!StepUntilScene(*g.engine, "LevelSelect")) {
        state.SkipWithError("the home screen did not load");
        return;
    }
    for (int i = 0; i < 120; ++i) g.engine->Step();
    HomeController* home = nullptr;
    for (engine::Node* root : g.engine->GetWorld().Roots())
        if (auto* h = root->GetInChildren<HomeController>()) home = h;
    if (!home || home->_levelButtons.size() != 60) {
        state.SkipWithError("no map with 60 buttons");
        return;
    }
    state.SetLabel(g.engine->GetPlatform().Renderer().Name());
    float y = 0, dy = 0.004f;
    for (auto _ : state) {
        y += dy;
        if (y > 1 || y < 0) dy = -dy;
        home->mapParent->SetVerticalNormalizedPosition(y);
        g.engine->Step();
    }
}
BENCHMARK(BM_HomeFrame_MapScrolling)->Unit(benchmark::kMillisecond);

// From the end of the "Close" curtain (the changer's second half) to the first drawn frame
// of the new scene, for each scene of the table that this game builds.
void BM_SceneChange_AfterClose(benchmark::State& state) {
    const SceneId scenes[] = {SceneId::MainMenu, SceneId::LevelSelect, SceneId::MapSelectionScene, SceneId::GamePlay};
    const SceneId target = scenes[state.range(0)];
    Game g = MakeGame();
    PlayerManager::Instance().GetProfile().level1SelectTutorialDone = true;
    Gameplay::GamePlay::level = 12;
    Gameplay::GamePlay::levelData = *ResourcesHelper::getLevelData(12);
    const std::string name(SceneName(target));
    state.SetLabel(name);
    for (auto _ : state) {
        SceneFlow::Instance().Go(SceneId::MainMenu, SceneChange::CurtainSkipClose);
        StepUntilScene(*g.engine, "MainMenu");
        for (int i = 0; i < 30; ++i) g.engine->Step();
        // The builder must be known to the engine, as the flow does on its first change.
        g.flow->Go(target, SceneChange::AtOnce);
        g.engine->Step();
        for (int i = 0; i < 30; ++i) g.engine->Step();
        SceneFlow::Instance().Go(SceneId::MainMenu, SceneChange::CurtainSkipClose);
        StepUntilScene(*g.engine, "MainMenu");
        for (int i = 0; i < 30; ++i) g.engine->Step();
        LevelChanger& changer = LevelChanger::Instance();
        changer.sceneToLoad = name;
        const auto t0 = std::chrono::steady_clock::now();
        changer.OnAnimCloseFinish();
        StepUntilScene(*g.engine, name);
        g.engine->Step();  // the new scene's first frame, drawn
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}
BENCHMARK(BM_SceneChange_AfterClose)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
