// The solver on a 144-tile "tailed Turtle" (TailedTurtle.h): random deals (values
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
#include "TailedTurtle.h"
#include "utils/RandomUtils.h"

namespace {

using namespace Mahjong::Gameplay;
using Data::BoardData;
using Data::TileType;

using benchrules::RandomDeal;
using benchrules::TailedTurtleLevel;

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
            BoardData board = RandomDeal(level, static_cast<std::uint64_t>(seed));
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
