// The gameplay scene at phone size (720 by 1280, software renderer, dummy video): a frame
// with the largest shipped level in play while pairs fly together, a frame with nothing
// moving, the start-up from a new engine to the level's first drawn frame, and the peak
// memory of the process after a level has been played. Run under xvfb-run with
// SDL_VIDEODRIVER=x11 for a real window.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "board/ResourcesHelper.h"
#include "board_view/BoardView.h"
#include "board_view/ResourcesController.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlPlatform.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GamePlayScene.h"
#include "player/PlayerManager.h"

namespace {

using namespace Mahjong;
using namespace Mahjong::Gameplay;

const std::filesystem::path kData = std::filesystem::path(MAHJONG_SOURCE_DIR) / "data";

// The shipped level with the most tiles.
int LargestLevel() {
    static int best = [] {
        ResourcesHelper::SetDataRoot(kData);
        int n = 0;
        std::size_t most = 0;
        for (int level = 1; level <= 600; ++level) {
            auto data = ResourcesHelper::getLevelData(level);
            if (!data || !data->rawDataTileList) continue;
            if (data->rawDataTileList->size() > most) {
                most = data->rawDataTileList->size();
                n = level;
            }
        }
        return n;
    }();
    return best;
}

bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// Software renderer: in a window when there is a display, else headless; OpenGL needs one.
std::unique_ptr<engine::Engine> MakeEngine(bool opengl = false) {
    setenv("SDL_VIDEODRIVER", HaveDisplay() ? "x11" : "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::PlatformConfig pc;
    pc.headless = !HaveDisplay();
    pc.softwareRenderer = !opengl;
    pc.windowWidth = 720;
    pc.windowHeight = 1280;
    pc.saveDir = std::filesystem::temp_directory_path() / "mahjong_gameplay_bench";
    std::filesystem::create_directories(pc.saveDir);
    auto platform = engine::sdl::CreatePlatform(pc, nullptr);
    engine::EngineConfig ec;
    ec.dataRoot = kData;
    ec.fixedStep = 1.0 / 60.0;
    auto game = std::make_unique<engine::Engine>(std::move(platform), ec);
    ResourcesController::Reset();
    PlayerManager::SetPersistentDataPath(pc.saveDir);
    PlayerManager::ResetInstance();
    return game;
}

GamePlay* LoadLevel(engine::Engine& game, int level) {
    GamePlay::level = level;
    GamePlay::levelData = *ResourcesHelper::getLevelData(level);
    game.Scenes().Register("Level", [] { BuildGamePlayScene(); });
    game.Scenes().LoadScene("Level");
    game.Step();
    game.Step();
    return FindGamePlay();
}

bool StepUntilPlay(engine::Engine& game, GamePlay* gp) {
    for (int i = 0; i < 3000 && gp->gameplayState() != GameplayState::WaitingUserInput; ++i) game.Step();
    return gp->gameplayState() == GameplayState::WaitingUserInput;
}

// Touches the two tiles of a free pair through the pointer path; false when none is left.
bool TapPair(engine::Engine& game, GamePlay* gp) {
    for (const auto& move : gp->attempt()->AvailableMoves()) {
        if (move.IsItemTile()) continue;
        for (int id : {move.tile1, move.tile2}) {
            engine::Vec2 p;
            if (!gp->boardView->TileTouchPoint(id, p)) return false;
            game.InjectTapAtWorld(p);
            game.Step();
        }
        return true;
    }
    return false;
}

void BM_GameplayFrame_PairsFlying(benchmark::State& state) {
    const bool opengl = state.range(0) == 1;
    if (opengl && !HaveDisplay()) {
        state.SkipWithError("OpenGL needs a display (run under xvfb-run)");
        return;
    }
    auto game = MakeEngine(opengl);
    state.SetLabel(game->GetPlatform().Renderer().Name());
    const int level = LargestLevel();
    GamePlay* gp = LoadLevel(*game, level);
    if (!gp || !StepUntilPlay(*game, gp)) {
        state.SkipWithError("the level did not start");
        return;
    }
    const std::size_t tiles = gp->attempt()->board().TileCount();
    int frame = 0;
    for (auto _ : state) {
        // A new pair every 20 frames, so that a pair animation (36 frames) is always running.
        if (frame++ % 20 == 0) {
            state.PauseTiming();
            if (gp->attempt()->board().TileCount() < tiles / 2 || !TapPair(*game, gp)) {
                gp->Init();
                StepUntilPlay(*game, gp);
                TapPair(*game, gp);
            }
            state.ResumeTiming();
        }
        game->Step();
    }
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["level"] = level;
}
BENCHMARK(BM_GameplayFrame_PairsFlying)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

void BM_GameplayFrame_Still(benchmark::State& state) {
    auto game = MakeEngine();
    GamePlay* gp = LoadLevel(*game, LargestLevel());
    if (!gp || !StepUntilPlay(*game, gp)) {
        state.SkipWithError("the level did not start");
        return;
    }
    for (int i = 0; i < 120; ++i) game->Step();
    // 1: without the background, 2: without the HUD, 3: neither (where the time goes).
    const int without = static_cast<int>(state.range(0));
    if (without & 1) game->GetWorld().FindByName("Background")->SetActive(false);
    if (without & 2) game->GetWorld().FindByName("GameplayUI")->SetActive(false);
    for (auto _ : state) game->Step();
}
BENCHMARK(BM_GameplayFrame_Still)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

// From nothing to the level's first drawn frame: engine, level file, board, HUD, deal.
void BM_StartupToFirstFrame(benchmark::State& state) {
    const int level = LargestLevel();
    for (auto _ : state) {
        auto game = MakeEngine();
        GamePlay* gp = LoadLevel(*game, level);
        benchmark::DoNotOptimize(gp);
        game.reset();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// The peak resident memory after the largest level has been played to its end.
void BM_PeakMemoryOfALevel(benchmark::State& state) {
    for (auto _ : state) {
        auto game = MakeEngine();
        GamePlay* gp = LoadLevel(*game, LargestLevel());
        StepUntilPlay(*game, gp);
        while (gp->gameplayState() != GameplayState::EndGame && TapPair(*game, gp)) {
            for (int i = 0; i < 20; ++i) game->Step();
        }
        for (int i = 0; i < 600; ++i) game->Step();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_PeakMemoryOfALevel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
