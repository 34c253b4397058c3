// One frame of the widget gallery in the software renderer at the size a 540 by 960
// window draws (the cost of a busy popup screen), and one layout pass of a 60-cell grid
// (a map screen's level buttons).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/WidgetGallery.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Widgets.h"
#include "utils/Log.h"

namespace {

std::unique_ptr<engine::Engine> MakeEngine(int w, int h) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::PlatformConfig pc;
    pc.headless = true;
    pc.windowWidth = w;
    pc.windowHeight = h;
    pc.saveDir = std::filesystem::temp_directory_path() / "widget_bench";
    auto platform = engine::sdl::CreatePlatform(pc);
    if (!platform) return nullptr;
    engine::EngineConfig ec;
    ec.dataRoot = std::filesystem::path(MAHJONG_SOURCE_DIR) / "data";
    ec.fixedStep = 1.0 / 60;
    return std::make_unique<engine::Engine>(std::move(platform), ec);
}

void BM_GalleryFrame(benchmark::State& state) {
    Mahjong::LogCapture quiet;
    auto game = MakeEngine(540, 960);
    if (!game) {
        state.SkipWithError("no platform");
        return;
    }
    engine::Node::Create("Camera")->AddBehaviour<engine::Camera>();
    Mahjong::App::BuildWidgetGallery();
    game->StepFrames(10);  // rasters, grey and radial copies made, pre-scaled copies settled
    for (auto _ : state) game->Step();
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond);

void BM_GridLayout(benchmark::State& state) {
    Mahjong::LogCapture quiet;
    auto game = MakeEngine(270, 480);
    if (!game) {
        state.SkipWithError("no platform");
        return;
    }
    engine::Node* canvas = engine::Node::Create("Canvas");
    canvas->AddBehaviour<engine::Canvas>();
    engine::Node* grid = engine::ui::CreateNode("Grid", canvas);
    engine::ui::RectTransform::On(grid)->SetSize({1000, 0});
    auto* g = grid->AddBehaviour<engine::ui::LayoutGroup>(engine::ui::LayoutGroup::Kind::Grid);
    g->columns = 5;
    g->cellSize = {180, 190};
    g->fitContent = true;
    for (int i = 0; i < 60; ++i) {
        engine::Node* cell = engine::ui::CreateButton(grid, nullptr, "", nullptr);
        engine::ui::CreateNode("Stars", cell);
    }
    for (auto _ : state) {
        g->Rebuild();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GridLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
