// The level editor on a headless engine with the shipped pictures: placing and deleting a
// tile on a 200-tile level (the board, its view, the undo step and the tile counter), a
// frame of the editor with 1,440 tiles in the software renderer (goal: under 16 ms), and
// the check panel's 50 deals of a 144-tile Turtle solved (the game's own deals, four
// workers as on a designer's machine), and of a 500-tile level, just under the solver's cap.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "board_view/ResourcesController.h"
#include "editor/LevelCheck.h"
#include "editor/LevelToolController.h"
#include "editor/LevelToolScene.h"
#include "editor/UIController.h"
#include "editor/BoardView.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlPlatform.h"

namespace {

using namespace Mahjong;
using Gameplay::Data::TileType;

std::unique_ptr<engine::Engine> MakeEngine(int width = 960, int height = 540) {
    engine::PlatformConfig pc;
    pc.headless = true;
    pc.softwareRenderer = true;
    pc.windowWidth = width;
    pc.windowHeight = height;
    pc.saveDir = std::filesystem::temp_directory_path() / "editor_bench_save";
    auto platform = engine::sdl::CreatePlatform(pc);
    if (!platform) return nullptr;
    engine::EngineConfig ec;
    ec.fixedStep = 1.0 / 60.0;
    ec.dataRoot = std::filesystem::path(MAHJONG_SOURCE_DIR) / "data";
    ResourcesController::ResetInstance();
    return std::make_unique<engine::Engine>(std::move(platform), ec);
}

// 200 tiles: a full 12 by 12 ground, then 6 by 6 and 4 by 4 and 2 by 2 layers over it.
void Fill(LevelEditor::LevelToolController& c) {
    int count = 0;
    for (int layer = 0; layer < 4 && count < 200; ++layer) {
        const int n = layer == 0 ? 12 : 8 - 2 * layer;
        for (int i = 0; i < n && count < 200; ++i)
            for (int j = 0; j < n && count < 200; ++j, ++count) {
                c.currentLayerIndex = layer;
                c.PlaceTileAt(12 - n + 2 * i, 12 - n + 2 * j);
            }
    }
    c.currentLayerIndex = 5;
}

void BM_PlaceAndDeleteOn200Tiles(benchmark::State& state) {
    auto game = MakeEngine();
    if (!game) {
        state.SkipWithError("no display");
        return;
    }
    LevelEditor::LevelToolController* c = LevelEditor::BuildLevelToolScene();
    game->StepFrames(2);
    Fill(*c);
    if (c->boardData.TileCount() != 200) {
        state.SkipWithError("the level is not 200 tiles");
        return;
    }
    for (auto _ : state) {
        c->PlaceTileAt(10, 10);  // place, then delete: one tile each way
        c->DeleteTileAt(10, 10);
        game->GetWorld().FlushDestroyed();
    }
    state.counters["tiles"] = static_cast<double>(c->boardData.TileCount());
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PlaceAndDeleteOn200Tiles)->Unit(benchmark::kMicrosecond);

// The biggest level the editor holds: ten layers of 144 tiles each, 1,440 in all, the
// pointer moving over the board a cell a frame (the cursor and the position read-out follow
// it), with the middle layer edited, in a desktop's 1920 by 1080 window. Arg 1: a full
// frame, the edited layer changed every frame (every tile tinted anew).
void BM_EditorFrameWith1440Tiles(benchmark::State& state) {
    auto game = MakeEngine(1920, 1080);
    if (!game) {
        state.SkipWithError("no display");
        return;
    }
    LevelEditor::LevelToolController* c = LevelEditor::BuildLevelToolScene();
    game->StepFrames(2);
    for (int layer = 0; layer < 10; ++layer) {
        c->UiController->SelectLayer(layer);
        for (int i = 0; i < 144; ++i) c->PlaceTileAt((i % 12) * 2, (i / 12) * 2);
    }
    if (c->boardData.TileCount() != 1440) {
        state.SkipWithError("the level is not 1,440 tiles");
        return;
    }
    c->UiController->SelectLayer(5);
    game->StepFrames(3);
    auto* layer = c->boardView->layers[5];
    int frame = 0;
    for (auto _ : state) {
        const int cell = frame++ % 20;
        const engine::Vec3 origin = layer->WorldPosition();
        const engine::Vec3 world{origin.x + c->boardView->cellWidth * (float(cell) + 0.5f),
                                 origin.y - c->boardView->cellHeight * 6.5f, 0};
        game->InjectPointer(engine::PointerEvent::Phase::Move, c->mainCamera->WorldToScreenPoint(world));
        if (state.range(0) == 1) c->UiController->SelectLayer(frame % 2 ? 5 : 4);
        game->Step();
    }
    state.counters["tiles"] = static_cast<double>(c->boardData.TileCount());
    state.SetLabel(game->GetPlatform().Renderer().Name());
}
BENCHMARK(BM_EditorFrameWith1440Tiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The Turtle of the solver's benchmark: 144 tiles on five layers.
Gameplay::Data::LevelData Turtle() {
    Gameplay::Data::BoardData board;
    const int rowTiles[8] = {12, 8, 10, 12, 12, 10, 8, 12};
    for (int r = 0; r < 8; ++r)
        for (int i = 0; i < rowTiles[r]; ++i) board.AddTile(0, 12 - rowTiles[r] + 2 * i, 2 * r, TileType::normal, 0);
    for (int x : {9, 11, 13}) board.AddTile(0, x, 16, TileType::normal, 0);
    for (int layer = 1; layer <= 3; ++layer) {
        const int n = 8 - 2 * layer;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) board.AddTile(layer, 12 - n + 2 * i, 8 - n + 2 * j, TileType::normal, 0);
    }
    board.AddTile(4, 11, 7, TileType::normal, 0);
    Gameplay::Data::LevelData level;
    level.rawDataTileList = board.ToRawData();
    level.CalculateGameConditions();
    return level;
}

void BM_CheckPanelFiftyDealsOfATurtle(benchmark::State& state) {
    const auto level = Turtle();
    LevelEditor::CheckReport report;
    for (auto _ : state) report = LevelEditor::LevelCheck::Run(level, static_cast<int>(state.range(0)) - 1);
    state.counters["winnable"] = report.winnable;
    state.counters["unknown"] = report.unknown;
    state.counters["median_ms"] = report.medianMilliseconds;
    state.counters["difficulty"] = report.Difficulty();
}
BENCHMARK(BM_CheckPanelFiftyDealsOfATurtle)->Arg(4)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// A big level just under the solver's cap: 500 tiles, four layers of the 24 by 24 grid
// full of tiles and a fifth in part, stacked square on square.
Gameplay::Data::LevelData FiveHundred() {
    Gameplay::Data::BoardData board;
    for (int i = 0; i < 500; ++i) {
        const int layer = i / 144, at = i % 144;
        board.AddTile(layer, (at % 12) * 2, (at / 12) * 2, TileType::normal, 0);
    }
    Gameplay::Data::LevelData level;
    level.rawDataTileList = board.ToRawData();
    level.CalculateGameConditions();
    return level;
}

void BM_CheckPanelFiftyDealsOf500Tiles(benchmark::State& state) {
    const auto level = FiveHundred();
    LevelEditor::CheckReport report;
    for (auto _ : state) report = LevelEditor::LevelCheck::Run(level, static_cast<int>(state.range(0)) - 1);
    state.counters["winnable"] = report.winnable;
    state.counters["unknown"] = report.unknown;
    state.counters["median_ms"] = report.medianMilliseconds;
}
BENCHMARK(BM_CheckPanelFiftyDealsOf500Tiles)->Arg(4)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
