// The solver on a 144-tile "tailed Turtle" (see TailedTurtleBoard): random deals (values
// shuffled over the layout, as the published figures for solitaire solvers use them) and
// the game's own deals. Each benchmark solves a fixed run of deals and reports the median
// and the worst time, and how many deals came out winnable, not winnable and unknown
// within a 1 s budget.
//
//   rules_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "board/LevelData.h"
#include "rules/LevelAttempt.h"
#include "rules/Solver.h"
#include "utils/RandomUtils.h"

namespace {

using namespace Mahjong::Gameplay;
using Data::BoardData;
using Data::TileType;

// Not the standard Turtle: the standard one's three end tiles sit beside the two middle
// rows of the base (one on the left, two on the right), which makes it 15 tiles (30
// columns) wide, more than the 24-column grid holds. This "tailed Turtle" has the same 144
// tiles and layers with those three moved: a base of eight rows (12, 8, 10, 12, 12, 10, 8,
// 12 tiles) with a tail of three tiles half a tile off below it, then 6 by 6, 4 by 4 and
// 2 by 2 layers and one tile on top, half a tile off in both directions. Its base's
// middle rows are open at both ends from the first move, where the standard Turtle's end
// tiles keep them shut, so figures published for the standard Turtle do not carry over.
BoardData TailedTurtleBoard() {
    BoardData board;
    const int rowTiles[8] = {12, 8, 10, 12, 12, 10, 8, 12};
    for (int r = 0; r < 8; ++r) {
        const int first = (12 - rowTiles[r]);  // centred: (24 - 2n) / 2 columns in
        for (int i = 0; i < rowTiles[r]; ++i) board.AddTile(0, first + 2 * i, 2 * r, TileType::normal, 0);
    }
    for (int x : {9, 11, 13}) board.AddTile(0, x, 16, TileType::normal, 0);
    for (int layer = 1; layer <= 3; ++layer) {
        const int n = 8 - 2 * layer;  // 6, 4, 2 tiles a side
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) board.AddTile(layer, 12 - n + 2 * i, 8 - n + 2 * j, TileType::normal, 0);
        }
    }
    board.AddTile(4, 11, 7, TileType::normal, 0);
    return board;
}

Data::LevelData TailedTurtleLevel() {
    Data::LevelData level;
    level.rawDataTileList = TailedTurtleBoard().ToRawData();
    level.CalculateGameConditions();
    return level;
}

struct Run {
    std::vector<double> ms;
    int winnable = 0, unwinnable = 0, unknown = 0;
    double nodes = 0, totalMs = 0;
    void Add(const SolveResult& r) {
        ms.push_back(r.milliseconds);
        nodes += static_cast<double>(r.nodes);
        totalMs += r.milliseconds;
        if (r.verdict == SolveVerdict::Winnable) ++winnable;
        else if (r.verdict == SolveVerdict::Unwinnable) ++unwinnable;
        else ++unknown;
    }
    void Report(benchmark::State& state) {
        std::sort(ms.begin(), ms.end());
        const double n = static_cast<double>(ms.size());
        state.counters["deals"] = n;
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[static_cast<std::size_t>(n * 0.99)];
        state.counters["max_ms"] = ms.back();
        state.counters["unwinnable_pct"] = 100.0 * unwinnable / n;
        state.counters["unknown_pct"] = 100.0 * unknown / n;
        state.counters["knodes_per_s"] = nodes / totalMs;
    }
};

SolverOptions BenchOptions() {
    SolverOptions options;
    options.maxSeconds = 1.0;
    options.maxNodes = 50'000'000;
    options.verify = false;  // the search alone; tests check the replay
    return options;
}

void BM_TailedTurtleRandomDeals(benchmark::State& state) {
    const Data::LevelData level = TailedTurtleLevel();
    const int deals = static_cast<int>(state.range(0));
    Run run;
    for (auto _ : state) {
        run = Run{};
        for (int seed = 1; seed <= deals; ++seed) {
            // 34 ordinary symbols four times, the four seasons and the four flowers.
            std::vector<int> values;
            for (int v = 1; v <= 34; ++v) values.insert(values.end(), 4, v);
            for (int v = 38; v <= 45; ++v) values.push_back(v);
            com::tarnwick::utils::Rng rng(static_cast<std::uint64_t>(seed));
            for (std::size_t n = values.size(); n > 1; --n) std::swap(values[rng.Below(n)], values[n - 1]);
            BoardData board = level.parsedBoardData;
            for (std::size_t i = 0; i < board.tilesList().size(); ++i) board.tilesList()[i]->value = values[i];
            const LevelAttempt attempt = LevelAttempt::FromDealtLevel(level, std::move(board));
            run.Add(Solver::Solve(attempt, BenchOptions()));
        }
    }
    run.Report(state);
}
BENCHMARK(BM_TailedTurtleRandomDeals)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TailedTurtleGameDeals(benchmark::State& state) {
    const Data::LevelData level = TailedTurtleLevel();
    const int deals = static_cast<int>(state.range(0));
    Run run;
    for (auto _ : state) {
        run = Run{};
        for (int seed = 1; seed <= deals; ++seed) {
            com::tarnwick::utils::SeedAllGenerators(static_cast<std::uint64_t>(seed));
            BoardData board = level.parsedBoardData;
            board.AssignValuesToTiles(100, false);
            const LevelAttempt attempt = LevelAttempt::FromDealtLevel(level, std::move(board));
            run.Add(Solver::Solve(attempt, BenchOptions()));
        }
    }
    run.Report(state);
}
BENCHMARK(BM_TailedTurtleGameDeals)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
