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

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
Made MakeEngine(Renderer renderer = Renderer::Software, double fixedStep = 1.0 / 60.0, int width = 720,
                int height = 1280) {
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
    pc.windowWidth = width;
    pc.windowHeight = height;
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
    state.counters["process_cpu_ms"] = frames > 0 ? 1000.0 * (benchsupport::ProcessCpuSeconds() - cpuStart) / frames
                                                  : 0;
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
    state.counters["process_cpu_ms"] = frames > 0 ? 1000.0 * (benchsupport::ProcessCpuSeconds() - cpuStart) / frames
                                                  : 0;
    state.SetLabel(game->GetPlatform().Renderer().Name() + (HaveDisplay() ? ", X11 window" : ", headless"));
}
BENCHMARK(BM_GameplayFrame_Still)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

// Frames of a level on a tall phone (1080 by 2400), each timed from the start of its update
// to the end of its present: the opening (the tiles flying in) and pairs flying, a new pair
// every 20 frames. Arg 0: every frame drawn whole, as the engine drew before it kept the
// picture on screen; 1: only what changed drawn over it, as the game's loop draws. Mean,
// 99th percentile and slowest frame of each, in ms, and of the drawing and present alone
// ("_draw_"): a match's frame also saves the level in play and the profile (a flushed file
// each), which on a disk costs more than its drawing. "drawn_share": the part of the
// screen's pixels drawn, on average, while pairs fly.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
    return v[i];
}
double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

void BM_TallPhoneLevelFrames(benchmark::State& state) {
    const bool changedOnly = state.range(0) == 1;
    const int level = state.range(1) > 0 ? static_cast<int>(state.range(1)) : LargestLevel();
    for (auto _ : state) {
        Made made = MakeEngine(Renderer::Software, 1.0 / 60.0, 1080, 2400);
        if (!made.game) {
            benchsupport::Skip(state, made.error);
            return;
        }
        auto& game = made.game;
        state.SetLabel(game->GetPlatform().Renderer().Name() + (HaveDisplay() ? ", X11 window" : ", headless"));
        auto& platform = game->GetPlatform();
        const engine::RectI out = platform.Renderer().OutputSize();
        const double screen = static_cast<double>(out.w) * out.h;
        double drawn = 0;
        std::vector<double> draws;  // the drawing and present alone
        auto frame = [&] {
            const double t0 = platform.Now();
            game->Update(1.0 / 60.0);
            const double tu = platform.Now();
            if (changedOnly) {
                game->DrawIfChanged();
                drawn += static_cast<double>(game->LastDrawnPixels());
            } else {
                game->Draw();
                game->Present();
                drawn += screen;
            }
            draws.push_back(1000.0 * (platform.Now() - tu));
            return 1000.0 * (platform.Now() - t0);
        };
        GamePlay::level = level;
        GamePlay::levelData = *ResourcesHelper::getLevelData(level);
        game->Scenes().Register("Level", [] { BuildGamePlayScene(); });
        game->Scenes().LoadScene("Level");
        frame();  // the scene is built
        frame();
        draws.clear();
        GamePlay* gp = FindGamePlay();
        if (!gp) {
            state.SkipWithError("the level did not start");
            return;
        }
        std::vector<double> opening, flying;
        for (int i = 0; i < 3000 && gp->gameplayState() != GameplayState::WaitingUserInput; ++i)
            opening.push_back(frame());
        const std::size_t tiles = gp->attempt()->board().TileCount();
        const std::vector<double> openingDraws = draws;
        draws.clear();
        drawn = 0;
        for (int i = 0; i < 600; ++i) {
            if (i % 20 == 0) {
                if (gp->attempt()->board().TileCount() < tiles / 2) break;
                bool tapped = false;
                for (const auto& move : gp->attempt()->AvailableMoves()) {
                    if (move.IsItemTile()) continue;
                    for (int id : {move.tile1, move.tile2}) {
                        engine::Vec2 p;
                        if (gp->boardView->TileTouchPoint(id, p)) game->InjectTapAtWorld(p);
                        flying.push_back(frame());
                    }
                    tapped = true;
                    break;
                }
                if (!tapped) break;
                continue;
            }
            flying.push_back(frame());
        }
        state.counters["opening_mean_ms"] = Mean(opening);
        state.counters["opening_p99_ms"] = Percentile(opening, 0.99);
        state.counters["opening_max_ms"] = Percentile(opening, 1.0);
        state.counters["flying_mean_ms"] = Mean(flying);
        state.counters["flying_p99_ms"] = Percentile(flying, 0.99);
        state.counters["flying_max_ms"] = Percentile(flying, 1.0);
        state.counters["opening_draw_max_ms"] = Percentile(openingDraws, 1.0);
        state.counters["flying_draw_p99_ms"] = Percentile(draws, 0.99);
        state.counters["drawn_share"] = flying.empty() ? 0 : drawn / (screen * static_cast<double>(flying.size()));
        state.counters["level"] = level;
    }
}
BENCHMARK(BM_TallPhoneLevelFrames)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0});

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
        game->GetRoutines().Start(
            [](engine::Engine& g, double& cpu, double& wall, std::uint64_t& f) -> engine::Routine {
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
