// The gameplay scene at phone size (720 by 1280) with the largest shipped level: a frame
// while pairs fly together, a frame with nothing moving, the start-up from a new engine to
// the level's first drawn frame, the peak memory of a level played through, and the CPU of
// a level waiting for its first touch in real time.
//
// Without a display every row is headless (software renderer, dummy video). Under
// xvfb-run (or on a desktop) the rows draw into a real X11 window and the OpenGL rows run;
// a row that cannot get the window or the renderer it asks for says so and is skipped.
//
// Every frame row reports "process_cpu_ms": the CPU of the whole process a frame, the
// renderer's threads included (the CPU column counts the main thread only).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "board/ResourcesHelper.h"
#include "board_view/BoardView.h"
#include "board_view/ResourcesController.h"
#include "common/BenchSupport.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlPlatform.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GamePlayScene.h"
#include "player/PlayerManager.h"
#include "services/game/SoundController.h"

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

using benchsupport::HaveDisplay;

// AsTheGame: what the game itself picks in a window (OpenGL on a graphics chip, the
// software renderer where OpenGL would be drawn by the CPU, as under Xvfb).
enum class Renderer { Software, OpenGL, AsTheGame };

struct Made {
    std::unique_ptr<engine::Engine> game;
    // The sound controller on the engine's audio, as the start path makes it.
    std::unique_ptr<SoundController> sound;
    std::string error;  // why there is no engine
};

// A window when there is a display, else headless. fixedStep 0: frames follow the wall
// clock (the loop's own pacing, vsync included); otherwise vsync is off, so that a row
// measures what a frame costs rather than the display's wait.
Made MakeEngine(Renderer renderer = Renderer::Software, double fixedStep = 1.0 / 60.0) {
    Made made;
    if (renderer != Renderer::Software && !HaveDisplay()) {
        made.error = "OpenGL needs a display (run under xvfb-run)";
        return made;
    }
    // Set only while SDL starts; the next row finds the environment as it was.
    benchsupport::ScopedEnv video("SDL_VIDEODRIVER", HaveDisplay() ? "x11" : "dummy");
    benchsupport::ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    engine::PlatformConfig pc;
    pc.headless = !HaveDisplay();
    pc.softwareRenderer = renderer == Renderer::Software;
    pc.openglOnCpu = renderer == Renderer::OpenGL;  // the OpenGL rows measure OpenGL, llvmpipe under Xvfb
    pc.vsync = fixedStep <= 0;
    pc.windowWidth = 720;
    pc.windowHeight = 1280;
    pc.saveDir = std::filesystem::temp_directory_path() / "mahjong_gameplay_bench";
    std::filesystem::create_directories(pc.saveDir);
    std::string error;
    auto platform = benchsupport::Retried([&] { return engine::sdl::CreatePlatform(pc, &error); });
    if (!platform) {
        made.error = "cannot start SDL (" + std::string(HaveDisplay() ? "x11" : "dummy") + "): " + error;
        return made;
    }
    const std::string name = platform->Renderer().Name();
    if (renderer != Renderer::AsTheGame && (renderer == Renderer::OpenGL) != (name != "software")) {
        made.error = std::string("asked for the ") + (renderer == Renderer::OpenGL ? "OpenGL" : "software") +
                     " renderer, SDL made '" + name + "'";
        return made;
    }
    engine::EngineConfig ec;
    ec.dataRoot = kData;
    ec.fixedStep = fixedStep;
    made.game = std::make_unique<engine::Engine>(std::move(platform), ec);
    made.sound = std::make_unique<SoundController>();
    ResourcesController::ResetInstance();
    PlayerManager::SetPersistentDataPath(pc.saveDir);
    PlayerManager::ResetInstance();
    return made;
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
    Made made = MakeEngine(state.range(0) == 1 ? Renderer::OpenGL : Renderer::Software);
    if (!made.game) {
        benchsupport::Skip(state, made.error);
        return;
    }
    auto& game = made.game;
    state.SetLabel(game->GetPlatform().Renderer().Name() + (HaveDisplay() ? ", X11 window" : ", headless"));
    const int level = LargestLevel();
    GamePlay* gp = LoadLevel(*game, level);
    if (!gp || !StepUntilPlay(*game, gp)) {
        state.SkipWithError("the level did not start");
        return;
    }
    const std::size_t tiles = gp->attempt()->board().TileCount();
    int frame = 0;
    const std::uint64_t firstFrame = game->FrameCount();
    const double cpuStart = benchsupport::ProcessCpuSeconds();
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
    // Every frame stepped, the paused ones too: their CPU is in the process's figure.
    const double frames = static_cast<double>(game->FrameCount() - firstFrame);
    state.counters["process_cpu_ms"] = frames > 0 ? 1000.0 * (benchsupport::ProcessCpuSeconds() - cpuStart) / frames : 0;
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["level"] = level;
}
BENCHMARK(BM_GameplayFrame_PairsFlying)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

void BM_GameplayFrame_Still(benchmark::State& state) {
    Made made = MakeEngine();
    if (!made.game) {
        benchsupport::Skip(state, made.error);
        return;
    }
    auto& game = made.game;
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
    const std::uint64_t firstFrame = game->FrameCount();
    const double cpuStart = benchsupport::ProcessCpuSeconds();
    for (auto _ : state) game->Step();
    const double frames = static_cast<double>(game->FrameCount() - firstFrame);
    state.counters["process_cpu_ms"] = frames > 0 ? 1000.0 * (benchsupport::ProcessCpuSeconds() - cpuStart) / frames : 0;
    state.SetLabel(game->GetPlatform().Renderer().Name() + (HaveDisplay() ? ", X11 window" : ", headless"));
}
BENCHMARK(BM_GameplayFrame_Still)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

// From nothing to the level's first drawn frame: engine, level file, board, HUD, deal.
void BM_StartupToFirstFrame(benchmark::State& state) {
    const int level = LargestLevel();
    for (auto _ : state) {
        Made made = MakeEngine();
        if (!made.game) {
            benchsupport::Skip(state, made.error);
            return;
        }
        GamePlay* gp = LoadLevel(*made.game, level);
        benchmark::DoNotOptimize(gp);
        made.game.reset();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// The peak resident memory of playing the largest level to its end (0: software, 1:
// OpenGL, 2: the renderer the game picks), counted from what the process held before the
// row ("before_MB"): the rows run earlier leave their own peaks behind, which are not this
// level's. Run one row alone for the figure of a process that plays one level.
void BM_PeakMemoryOfALevel(benchmark::State& state) {
    const Renderer renderer = state.range(0) == 1   ? Renderer::OpenGL
                              : state.range(0) == 2 ? Renderer::AsTheGame
                                                    : Renderer::Software;
    if (renderer != Renderer::Software && !HaveDisplay()) {
        state.SkipWithError("OpenGL needs a display (run under xvfb-run)");
        return;
    }
    const bool reset = benchsupport::ResetPeakMemory();
    const double before = benchsupport::ResidentMB("VmRSS:");
    for (auto _ : state) {
        Made made = MakeEngine(renderer);
        if (!made.game) {
            benchsupport::Skip(state, made.error);
            return;
        }
        auto& game = made.game;
        state.SetLabel(game->GetPlatform().Renderer().Name() + (HaveDisplay() ? ", X11 window" : ", headless") +
                       (reset ? "" : ", peak of the whole run: the kernel cannot reset it"));
        GamePlay* gp = LoadLevel(*game, LargestLevel());
        if (!gp || !StepUntilPlay(*game, gp)) {
            state.SkipWithError("the level did not start");
            return;
        }
        while (gp->gameplayState() != GameplayState::EndGame && TapPair(*game, gp)) {
            for (int i = 0; i < 20; ++i) game->Step();
        }
        for (int i = 0; i < 600; ++i) game->Step();
        state.counters["peak_MB"] = benchsupport::ResidentMB("VmHWM:");
    }
    state.counters["before_MB"] = before;
}
BENCHMARK(BM_PeakMemoryOfALevel)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1)->Arg(2);

// A level waiting for its first touch, in real time in a window, drawn and paced as the
// game runs: the whole process's CPU over 4 s once the opening animation is over.
// Headless there is nothing to measure: the dummy video driver's wait polls.
void BM_IdleLevelCpu(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("an idle level is measured in a window (run under xvfb-run)");
        return;
    }
    const int level = state.range(0) > 0 ? static_cast<int>(state.range(0)) : LargestLevel();
    for (auto _ : state) {
        Made made = MakeEngine(Renderer::AsTheGame, 0);
        if (!made.game) {
            benchsupport::Skip(state, made.error);
            return;
        }
        auto& game = made.game;
        GamePlay* gp = LoadLevel(*game, level);
        if (!gp || !StepUntilPlay(*game, gp)) {
            state.SkipWithError("the level did not start");
            return;
        }
        double cpuFrom = 0, wallFrom = 0;
        std::uint64_t frameFrom = 0;
        game->GetRoutines().Start([](engine::Engine& g, double& cpu, double& wall, std::uint64_t& f) -> engine::Routine {
            co_await engine::WaitRealSeconds(1.0);  // the window has settled
            cpu = benchsupport::ProcessCpuSeconds();
            wall = g.GetPlatform().Now();
            f = g.FrameCount();
        }(*game, cpuFrom, wallFrom, frameFrom));
        engine::RunOptions run;
        run.maxSeconds = 5;
        game->Run(run);
        const double wall = game->GetPlatform().Now() - wallFrom;
        state.counters["cpu_percent"] = 100.0 * (benchsupport::ProcessCpuSeconds() - cpuFrom) / wall;
        state.counters["wakeups"] = static_cast<double>(game->FrameCount() - frameFrom);
        state.counters["level"] = level;
        state.SetLabel(game->GetPlatform().Renderer().Name() + ", X11 window");
    }
}
// Level 2 (no tutorial) and the largest level; MAHJONG_IDLE_LEVEL=N (idle_cpu.sh --level N)
// measures level N alone.
const bool kIdleLevelRows = [] {
    auto* rows = benchmark::RegisterBenchmark("BM_IdleLevelCpu", BM_IdleLevelCpu)
                     ->Unit(benchmark::kMillisecond)
                     ->Iterations(1);
    const char* only = std::getenv("MAHJONG_IDLE_LEVEL");
    const long level = only ? std::strtol(only, nullptr, 10) : 0;
    if (level > 0) rows->Arg(level);
    else rows->Arg(2)->Arg(0);
    return true;
}();

}  // namespace
