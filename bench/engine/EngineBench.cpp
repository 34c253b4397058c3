// One frame of 300 tile-sized sprites with depth sorting at 720 by 1280, through the
// engine and through a bare SDL loop that draws the same textures at the same places;
// the start-up to the first frame; the CPU an idle game uses.
//
// Renderer: "software" always; "opengl" when a display is there (run under xvfb-run).
// A row that cannot start SDL, or gets another renderer than the one it asks for, says so
// and is skipped. Frame rows report "process_cpu_ms", the CPU of the whole process a frame
// (the OpenGL renderer's threads included; the CPU column counts the main thread only).

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/BenchSupport.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlPlatform.h"

namespace {

constexpr int kWidth = 720, kHeight = 1280, kTiles = 300;
constexpr int kTileW = 72, kTileH = 108;                   // output pixels: drawn 1:1
constexpr float kPixelsPerUnit = 72.f;                      // a tile is 1 by 1.5 units
constexpr float kCameraSize = kHeight / (2 * kPixelsPerUnit);

using benchsupport::HaveDisplay;

std::vector<std::uint32_t> TilePixels() {
    std::vector<std::uint32_t> px(kTileW * kTileH);
    for (int y = 0; y < kTileH; ++y)
        for (int x = 0; x < kTileW; ++x) {
            const bool edge = x < 4 || y < 4 || x >= kTileW - 4 || y >= kTileH - 4;
            px[static_cast<std::size_t>(y * kTileW + x)] = edge ? 0x2f6f4fffu : 0xf6eed8ffu;
        }
    return px;
}

// The board-like layout: four layers of tiles, each layer shifted up-left, depth by
// layer and by position inside the layer (the board view's rule).
struct Place {
    float x, y, z;
};
std::vector<Place> Layout() {
    std::vector<Place> out;
    int n = 0;
    for (int layer = 0; layer < 4 && n < kTiles; ++layer)
        for (int row = 0; row < 10 && n < kTiles; ++row)
            for (int col = 0; col < 8 && n < kTiles; ++col, ++n) {
                const float px = -4.2f + col * 0.9f - 0.1f * layer, py = 6.5f - row * 1.4f + 0.1f * layer;
                out.push_back({px, py, -layer + 1 - (px - py) / 1000});
            }
    // Made in a scrambled order so that drawing needs the depth sort.
    std::vector<Place> shuffled;
    for (int i = 0; i < kTiles; ++i) shuffled.push_back(out[static_cast<std::size_t>((i * 7919) % kTiles)]);
    return shuffled;
}

// Null, with the reason in *error, when SDL cannot start or makes another renderer than
// the one asked for. Vsync is off: the rows measure what a frame costs.
std::unique_ptr<engine::Engine> MakeEngine(bool software, bool headless, std::string* error) {
    const char* driver = headless || !HaveDisplay() ? "dummy" : "x11";
    benchsupport::ScopedEnv video("SDL_VIDEODRIVER", driver);  // while SDL starts only
    engine::PlatformConfig pc;
    pc.headless = headless;
    pc.softwareRenderer = software;
    pc.openglOnCpu = true;  // the OpenGL rows measure OpenGL, Mesa's llvmpipe under Xvfb
    pc.vsync = false;
    pc.windowWidth = kWidth;
    pc.windowHeight = kHeight;
    pc.saveDir = std::filesystem::temp_directory_path() / "engine_bench_save";
    std::string why;
    auto platform = benchsupport::Retried([&] { return engine::sdl::CreatePlatform(pc, &why); });
    if (!platform) {
        *error = std::string("cannot start SDL (") + driver + "): " + why;
        return nullptr;
    }
    const std::string name = platform->Renderer().Name();
    if (software != (name == "software")) {
        *error = std::string("asked for the ") + (software ? "software" : "OpenGL") + " renderer, SDL made '" + name +
                 "'";
        return nullptr;
    }
    engine::EngineConfig ec;
    ec.fixedStep = 1.0 / 60.0;
    ec.dataRoot = std::filesystem::temp_directory_path();
    return std::make_unique<engine::Engine>(std::move(platform), ec);
}

void BuildBoard(engine::Engine& game, float tileScale = 1) {
    using namespace engine;
    Node* camNode = Node::Create("cam");
    auto* cam = camNode->AddBehaviour<Camera>();
    cam->SetOrthographicSize(kCameraSize);
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = game.GetPlatform().Renderer().CreateTexture(kTileW, kTileH, TilePixels());
    sprite->rect = {0, 0, float(kTileW), float(kTileH)};
    sprite->pixelsPerUnit = kPixelsPerUnit;
    Node* board = Node::Create("board");
    board->SetLocalScale({tileScale, tileScale, 1});
    for (const Place& p : Layout()) {
        Node* tile = Node::Create("tile", board);
        tile->SetLocalPosition({p.x, p.y, p.z});
        tile->AddBehaviour<SpriteRenderer>(sprite);
        tile->AddBehaviour<BoxCollider>(Vec2{1, 1.5f});
    }
}

void EngineFrame(benchmark::State& state, bool software, float tileScale = 1) {
    if (!software && !HaveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run for the OpenGL renderer");
        return;
    }
    std::string error;
    auto game = MakeEngine(software, false, &error);
    if (!game) {
        benchsupport::Skip(state, error);
        return;
    }
    BuildBoard(*game, tileScale);
    game->Step();
    const double cpu = benchsupport::ProcessCpuSeconds();
    for (auto _ : state) game->Step();  // update, depth sort, draw, present
    state.counters["process_cpu_ms"] = 1000.0 * (benchsupport::ProcessCpuSeconds() - cpu) /
                                       static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.SetLabel(game->GetPlatform().Renderer().Name() + (HaveDisplay() ? ", X11 window" : ", headless"));
}

void BareSdlFrame(benchmark::State& state, bool software) {
    if (!software && !HaveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run for the OpenGL renderer");
        return;
    }
    const char* driver = HaveDisplay() ? "x11" : "dummy";
    std::unique_ptr<benchsupport::ScopedEnv> video = std::make_unique<benchsupport::ScopedEnv>("SDL_VIDEODRIVER",
                                                                                               driver);
    if (!benchsupport::Retried([] { return SDL_Init(SDL_INIT_VIDEO) == 0; })) {
        benchsupport::Skip(state, (std::string("cannot start SDL (") + driver + "): " + SDL_GetError()));
        return;
    }
    video.reset();
    // As the engine draws: the software renderer's picture straight into the window.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* w = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, software ? 0 : SDL_WINDOW_OPENGL);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED)
                        : nullptr;
    SDL_RendererInfo info{};
    if (r) SDL_GetRendererInfo(r, &info);
    if (!r || software != ((info.flags & SDL_RENDERER_SOFTWARE) != 0)) {
        benchsupport::Skip(state, r ? (std::string("asked for the ") + (software ? "software" : "OpenGL") +
                                 " renderer, SDL made '" + info.name + "'")
                              : (std::string("no window or renderer: ") + SDL_GetError()));
        if (r) SDL_DestroyRenderer(r);
        if (w) SDL_DestroyWindow(w);
        SDL_Quit();
        return;
    }
    // The same pixels in the format the software renderer blits fastest, as the engine does.
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kTileW, kTileH);
    auto pixels = TilePixels();
    for (auto& p : pixels) p = (p >> 8) | (p << 24);
    SDL_UpdateTexture(t, nullptr, pixels.data(), kTileW * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // The same places, sorted once far to near: the bare loop does no sorting per frame.
    auto places = Layout();
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.z > b.z; });
    std::vector<SDL_FRect> rects;
    for (const Place& p : places)
        rects.push_back({std::round(kWidth / 2.f + (p.x - 0.5f) * kPixelsPerUnit),
                         std::round(kHeight / 2.f - (p.y + 0.75f) * kPixelsPerUnit), float(kTileW), float(kTileH)});
    const SDL_Rect src{0, 0, kTileW, kTileH};
    const double cpu = benchsupport::ProcessCpuSeconds();
    for (auto _ : state) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(r, 0x20, 0x28, 0x30, 255);
        SDL_RenderClear(r);
        for (const SDL_FRect& d : rects) SDL_RenderCopyF(r, t, &src, &d);
        SDL_RenderPresent(r);
    }
    state.counters["process_cpu_ms"] = 1000.0 * (benchsupport::ProcessCpuSeconds() - cpu) /
                                       static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.SetLabel(std::string(info.name) + (HaveDisplay() ? ", X11 window" : ", headless"));
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
}

void BM_EngineFrame_Software(benchmark::State& s) { EngineFrame(s, true); }
void BM_BareSdlFrame_Software(benchmark::State& s) { BareSdlFrame(s, true); }
void BM_EngineFrame_OpenGL(benchmark::State& s) { EngineFrame(s, false); }
void BM_BareSdlFrame_OpenGL(benchmark::State& s) { BareSdlFrame(s, false); }
BENCHMARK(BM_EngineFrame_Software)->Unit(benchmark::kMicrosecond);
// The board fitted to the camera: tiles drawn at 85% of their picture's size.
void BM_EngineFrame_Software_ScaledTiles(benchmark::State& s) { EngineFrame(s, true, 0.85f); }
BENCHMARK(BM_EngineFrame_Software_ScaledTiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSdlFrame_Software)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrame_OpenGL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSdlFrame_OpenGL)->Unit(benchmark::kMicrosecond);

// The engine's share of a frame without the renderer's: update, sort and the draw calls'
// arithmetic (the hit test of a touch too), measured on the same scene.
void BM_EngineUpdateOnly(benchmark::State& state) {
    std::string error;
    auto game = MakeEngine(true, true, &error);
    if (!game) {
        benchsupport::Skip(state, error);
        return;
    }
    BuildBoard(*game);
    game->Step();
    for (auto _ : state) game->Update(1.0 / 60.0);
}
BENCHMARK(BM_EngineUpdateOnly)->Unit(benchmark::kMicrosecond);

void BM_HitTestAmong300Tiles(benchmark::State& state) {
    std::string error;
    auto game = MakeEngine(true, true, &error);
    if (!game) {
        benchsupport::Skip(state, error);
        return;
    }
    BuildBoard(*game);
    game->Step();
    for (auto _ : state) benchmark::DoNotOptimize(game->HitTest({540, 960}));
}
BENCHMARK(BM_HitTestAmong300Tiles)->Unit(benchmark::kMicrosecond);

// From nothing to the first frame on screen: SDL, window, renderer, engine, a board of
// 300 tiles, one frame.
void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        auto game = MakeEngine(!HaveDisplay(), false, &error);
        if (!game) {
            benchsupport::Skip(state, error);
            return;
        }
        BuildBoard(*game);
        game->Step();
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// CPU in a real-time run with nothing to animate, over three seconds of wall time: the
// loop's thread ("cpu_percent") and the whole process ("process_cpu_percent"). The whole
// game process on its start screen: bench/engine/idle_cpu.sh.
void BM_IdleCpu(benchmark::State& state) {
    double share = 0, processShare = 0;
    for (auto _ : state) {
        const char* driver = HaveDisplay() ? "x11" : "dummy";
        auto video = std::make_unique<benchsupport::ScopedEnv>("SDL_VIDEODRIVER", driver);
        engine::PlatformConfig pc;
        pc.softwareRenderer = !HaveDisplay();
        pc.windowWidth = kWidth;
        pc.windowHeight = kHeight;
        pc.saveDir = std::filesystem::temp_directory_path() / "engine_bench_save";
        std::string error;
        auto platform = benchsupport::Retried([&] { return engine::sdl::CreatePlatform(pc, &error); });
        video.reset();
        if (!platform) {
            benchsupport::Skip(state, (std::string("cannot start SDL (") + driver + "): " + error));
            return;
        }
        engine::EngineConfig ec;  // real time: no fixed step
        ec.dataRoot = std::filesystem::temp_directory_path();
        engine::Engine game(std::move(platform), ec);
        BuildBoard(game);
        game.SetTargetFrameRate(200);
        rusage before{}, after{};
        double processBefore = 0;
        auto start = std::chrono::steady_clock::now();
        engine::RunOptions run;
        run.maxSeconds = 4;
        // From one second in (the window has settled) to the end.
        game.GetRoutines().Start(
            [](rusage& b, double& p, std::chrono::steady_clock::time_point& t) -> engine::Routine {
                co_await engine::WaitRealSeconds(1.0);
                getrusage(RUSAGE_THREAD, &b);
                p = benchsupport::ProcessCpuSeconds();
                t = std::chrono::steady_clock::now();
            }(before, processBefore, start));
        game.Run(run);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        getrusage(RUSAGE_THREAD, &after);
        auto secs = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
        const double cpu = secs(after.ru_utime) - secs(before.ru_utime) + secs(after.ru_stime) - secs(before.ru_stime);
        share = 100.0 * cpu / wall;
        processShare = 100.0 * (benchsupport::ProcessCpuSeconds() - processBefore) / wall;
        state.counters["frames"] = double(game.FrameCount());
        state.SetLabel(game.GetPlatform().Renderer().Name() + (HaveDisplay() ? ", X11 window" : ", headless"));
    }
    state.counters["cpu_percent"] = share;
    state.counters["process_cpu_percent"] = processShare;
}
BENCHMARK(BM_IdleCpu)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
