// The board model on a full-size level: 144 tiles on five layers. Goals on the
// development machine: a deal under 0.2 ms median, getFreeTiles under 10 us.

#include <benchmark/benchmark.h>

#include "board/BoardData.h"
#include "board/LevelData.h"
#include "utils/RandomUtils.h"

using namespace Mahjong::Gameplay::Data;

namespace {

// 12x6, 10x4, 8x2, 6x2 (half a tile to the left) and 2x2 (half a tile down): 144 tiles.
BoardData Pyramid() {
    struct Layer {
        int cols, rows, x0, y0;
    };
    // Columns and rows advance by 2 in the loop below, so an odd offset such as x0 = 5 shifts a
    // layer by half a tile.
    const Layer layers[] = {{12, 6, 0, 0}, {10, 4, 2, 2}, {8, 2, 4, 4}, {6, 2, 5, 4}, {2, 2, 10, 5}};
    BoardData board;
    for (int l = 0; l < 5; ++l) {
        const Layer& s = layers[l];
        for (int c = 0; c < s.cols; ++c) {
            for (int r = 0; r < s.rows; ++r) board.AddTile(l, s.x0 + 2 * c, s.y0 + 2 * r, TileType::normal, 0);
        }
    }
    // 72 + 40 + 16 + 12 + 4 = 144. A changed layer table or a tile missing from the board stops
    // the run here instead of timing another board size.
    if (board.TileCount() != 144) std::abort();
    return board;
}

// The fixed seed is set before the deal, so draws from those generators repeat from run to run.
BoardData DealtPyramid() {
    com::tarnwick::utils::SeedAllGenerators(1);
    BoardData board = Pyramid();
    board.AssignValuesToTiles(40, false);
    return board;
}

// Seeded once, outside the loop: later iterations carry on the random sequence instead of
// restarting it.
void BM_AssignValuesToTiles(benchmark::State& state) {
    com::tarnwick::utils::SeedAllGenerators(1);
    BoardData board = Pyramid();
    for (auto _ : state) {
        // Back to the 0 that Pyramid gives, so no iteration starts from the previous deal. These
        // 144 writes are inside the timed loop.
        for (const auto& tile : board.tilesList()) tile->value = 0;
        board.AssignValuesToTiles(40, false);
        benchmark::DoNotOptimize(board.tilesList().data());
    }
}
BENCHMARK(BM_AssignValuesToTiles)->Unit(benchmark::kMicrosecond);

// The board is not rebuilt between iterations: each pass works on what the last one left.
void BM_ReassignValuesToTiles(benchmark::State& state) {
    BoardData board = DealtPyramid();
    for (auto _ : state) {
        board.ReassignValuesToTiles();
        benchmark::DoNotOptimize(board.tilesList().data());
    }
}
BENCHMARK(BM_ReassignValuesToTiles)->Unit(benchmark::kMicrosecond);

void BM_getFreeTiles(benchmark::State& state) {
    const BoardData board = DealtPyramid();
    for (auto _ : state) benchmark::DoNotOptimize(board.getFreeTiles(false));
}
BENCHMARK(BM_getFreeTiles)->Unit(benchmark::kMicrosecond);

void BM_getMatchTiles(benchmark::State& state) {
    const BoardData board = DealtPyramid();
    for (auto _ : state) benchmark::DoNotOptimize(board.getMatchTiles(false));
}
BENCHMARK(BM_getMatchTiles)->Unit(benchmark::kMicrosecond);

void BM_GetRandomMatchFreeTiles(benchmark::State& state) {
    const BoardData board = DealtPyramid();
    for (auto _ : state) benchmark::DoNotOptimize(board.GetRandomMatchFreeTiles());
}
BENCHMARK(BM_GetRandomMatchFreeTiles)->Unit(benchmark::kMicrosecond);

// The text is written once before the loop, so only parsing and the result's destruction are
// timed.
void BM_ParseLevel(benchmark::State& state) {
    LevelData level;
    level.rawDataTileList = DealtPyramid().ToRawData();
    level.tutorialTileIds = std::vector<int>{};
    const std::string text = level.ToJson2();
    for (auto _ : state) {
        auto parsed = LevelData::ParseJson(text, "bench");
        // A failed parse ends the whole process, so an error path is never timed as a result.
        if (!parsed) std::abort();
        benchmark::DoNotOptimize(parsed->countNormal);
    }
    // Read after the loop, when the iteration count is final; the library turns the total into
    // bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLevel)->Unit(benchmark::kMicrosecond);

void BM_ToJson2(benchmark::State& state) {
    LevelData level;
    level.rawDataTileList = DealtPyramid().ToRawData();
    for (auto _ : state) benchmark::DoNotOptimize(level.ToJson2());
}
BENCHMARK(BM_ToJson2)->Unit(benchmark::kMicrosecond);

}  // namespace
