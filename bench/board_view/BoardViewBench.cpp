// A board of 144 tiles on five layers at 720 by 1280 with the shipped pictures: one frame
// with a pair flying together (software renderer always, OpenGL under xvfb-run), filling
// the view from a board (the start of a level), and the tile under a touch. A row that
// cannot start SDL, or gets another renderer than the one it asks for, says so and is
// skipped; "process_cpu_ms" is the whole process's CPU a frame (renderer threads included).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "board/BoardData.h"
#include "board_view/BoardView.h"
#include "board_view/ResourcesController.h"
#include "common/BenchSupport.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/sdl/SdlPlatform.h"
#include "gameplay/anim/AnimationController.h"

namespace {

using namespace Mahjong::Gameplay;

// Software: headless. OpenGL: a window (vsync off: the rows measure a frame's cost). Null,
// with the reason in *error, when SDL cannot start or makes another renderer.
std::unique_ptr<engine::Engine> MakeEngine(bool software, std::string* error) {
    engine::PlatformConfig pc;
    pc.headless = software;
    pc.softwareRenderer = software;
    pc.openglOnCpu = true;  // the OpenGL row measures OpenGL, Mesa's llvmpipe under Xvfb
    pc.vsync = false;
    pc.windowWidth = 720;
    pc.windowHeight = 1280;
    pc.saveDir = std::filesystem::temp_directory_path() / "board_view_bench_save";
    std::string why;
    auto platform = benchsupport::Retried([&] { return engine::sdl::CreatePlatform(pc, &why); });
    if (!platform) {
        *error = "cannot start SDL: " + why;
        return nullptr;
    }
    const std::string name = platform->Renderer().Name();
    if (software != (name == "software")) {
        *error = std::string("asked for the ") + (software ? "software" : "OpenGL") + " renderer, SDL made '" + name +
                 "'";
        return nullptr;
    }
    engine::EngineConfig ec;
    ec.fixedStep = 1.0 / 200.0;
    ec.dataRoot = std::filesystem::path(MAHJONG_SOURCE_DIR) / "data";
    Mahjong::ResourcesController::ResetInstance();
    return std::make_unique<engine::Engine>(std::move(platform), ec);
}

// 144 tiles: a 12 by 8 base, a 8 by 6 second layer... like a classic stacked board.
Data::BoardData MakeBoard() {
    Data::BoardData board;
    int value = 0;
    const int sizes[][2] = {{12, 6}, {8, 4}, {6, 2}, {4, 2}, {2, 1}};
    int count = 0;
    for (int layer = 0; layer < 5 && count < 144; ++layer) {
        const int cols = sizes[layer][0], rows = sizes[layer][1];
        const int x0 = 12 - cols, y0 = 8 - rows;
        for (int r = 0; r < rows && count < 144; ++r)
            for (int c = 0; c < cols && count < 144; ++c, ++count)
                board.AddTile(layer, x0 + c * 2, y0 + r * 2, Data::TileType::normal, 1 + (value++ % 36));
    }
    while (count < 144) {
        board.AddTile(0, (count % 12) * 2, 20 + (count / 12) * 2, Data::TileType::normal, 1 + (value++ % 36));
        ++count;
    }
    return board;
}

struct Scene {
    BoardView* view = nullptr;
    AnimationController* anim = nullptr;
    engine::Camera* cam = nullptr;
};

Scene BuildScene(const Data::BoardData& board) {
    Scene s;
    auto* camNode = engine::Node::Create("Camera");
    s.cam = camNode->AddBehaviour<engine::Camera>();
    s.view = engine::Node::Create("BoardView")->AddBehaviour<BoardView>();
    s.anim = engine::Node::Create("AnimationController")->AddBehaviour<AnimationController>();
    s.view->displayTile(board);
    for (Tile* t : s.view->tilesList) t->Visual()->SetLocalPosition({0, 0, 0});
    const CenterAndSize fit = s.view->GetCenterAndSize();
    camNode->SetLocalPosition({fit.center.x, fit.center.y, -50});
    const float aspect = engine::Screen::DesignHeight() / engine::Screen::DesignWidth();
    s.cam->SetOrthographicSize(std::max(fit.size.y / 2, fit.size.x / 2 * aspect));
    return s;
}

void FrameWithPairInFlight(benchmark::State& state, bool software, bool darkened = false) {
    if (!software && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run for the OpenGL renderer");
        return;
    }
    std::string error;
    auto game = MakeEngine(software, &error);
    if (!game) {
        benchsupport::Skip(state, error);
        return;
    }
    const Data::BoardData board = MakeBoard();
    Scene s = BuildScene(board);
    // The highlight booster: every tile but a few darkened.
    if (darkened) s.view->HighlighFreeTiles({s.view->tilesList[0]->ID, s.view->tilesList[1]->ID});
    for (int i = 0; i < 60; ++i) game->Step();
    std::size_t next = 0;
    int frame = 0;
    const double cpu = benchsupport::ProcessCpuSeconds();
    for (auto _ : state) {
        // A new pair leaves the board every 0.6 s of game time, as fast play would.
        if (frame++ % 120 == 0 && next + 1 < s.view->tilesList.size()) {
            Tile* a = s.view->tilesList[next];
            Tile* b = s.view->tilesList[next + 1];
            s.view->RemoveTile(a->ID, false);
            s.view->RemoveTile(b->ID, false);
            s.anim->PlayMatchTileAnimation(a, b, 10, 1, nullptr);
        }
        game->Step();
    }
    state.counters["process_cpu_ms"] = 1000.0 * (benchsupport::ProcessCpuSeconds() - cpu) /
                                       static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.SetLabel(game->GetPlatform().Renderer().Name());
}

void BM_BoardFrame_Software(benchmark::State& state) { FrameWithPairInFlight(state, true); }
void BM_BoardFrame_OpenGL(benchmark::State& state) { FrameWithPairInFlight(state, false); }
void BM_BoardFrame_Darkened_Software(benchmark::State& state) { FrameWithPairInFlight(state, true, true); }
BENCHMARK(BM_BoardFrame_Software)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardFrame_Darkened_Software)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardFrame_OpenGL)->Unit(benchmark::kMicrosecond);

// Filling the view from the board and drawing its first frame.
void BM_DisplayTile144(benchmark::State& state) {
    std::string error;
    auto game = MakeEngine(true, &error);
    if (!game) {
        benchsupport::Skip(state, error);
        return;
    }
    const Data::BoardData board = MakeBoard();
    Scene s = BuildScene(board);
    game->Step();
    for (auto _ : state) {
        s.view->displayTile(board);
        game->Step();
    }
}
BENCHMARK(BM_DisplayTile144)->Unit(benchmark::kMillisecond);

void BM_CheckForTouch144(benchmark::State& state) {
    std::string error;
    auto game = MakeEngine(true, &error);
    if (!game) {
        benchsupport::Skip(state, error);
        return;
    }
    const Data::BoardData board = MakeBoard();
    Scene s = BuildScene(board);
    game->Step();
    engine::Vec2 p;
    s.view->TileTouchPoint(s.view->tilesList.back()->ID, p);
    for (auto _ : state) benchmark::DoNotOptimize(s.view->CheckForTouchAtWorld(p));
}
BENCHMARK(BM_CheckForTouch144)->Unit(benchmark::kMicrosecond);

}  // namespace
