// solver_deals: the solver over many deals, with the figures its goals are stated in: how
// many deals it settles (winnable or proven not) within the budget, how many stay unknown,
// and the mean, 99th percentile and slowest time a deal takes.
//
//   solver_deals turtle [--deals N]                random values over the tailed Turtle
//   solver_deals levels DIR [--deals N] [--from A] [--to B]
//                                                  each level file DIR/levelK.json dealt as
//                                                  the game deals level K (seeds 1 to N)
//   common options: [--budget-ms B] [--threads T] [--first-seed S]
//
// Deals are made one level at a time on the main thread (the game's deal draws from the
// process-wide generators), then solved on T worker threads. Every level with a deal not
// found winnable is listed with its count, and every deal left unknown with its level and
// seed. The exit status is 0 when no deal is unknown, 1 when
// some are, 2 for a bad argument or file.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TailedTurtle.h"
#include "board/LevelData.h"
#include "rules/LevelAttempt.h"
#include "rules/Solver.h"
#include "utils/RandomUtils.h"

namespace {

using namespace Mahjong::Gameplay;

struct Options {
    std::string mode;
    std::string dir;
    int deals = 1000;
    int from = 1;
    int to = 1 << 30;
    int budgetMs = 1000;
    int threads = 1;
    std::uint64_t firstSeed = 1;
};

struct Totals {
    std::vector<double> ms;
    long winnable = 0, unwinnable = 0, unknown = 0, unverified = 0;
    std::vector<std::string> unknownDeals;
    std::vector<std::string> levelLines;  // the levels with a deal not found winnable
};

int Usage(const std::string& why) {
    std::fprintf(stderr, "solver_deals: %s\n", why.c_str());
    std::fprintf(stderr,
                 "usage: solver_deals turtle|levels [DIR] [--deals N] [--from A] [--to B] [--budget-ms B] "
                 "[--threads T] [--first-seed S]\n");
    return 2;
}

// Solves the attempts on worker threads and adds them to the totals; `label` names a deal
// by its index.
template <typename Label>
void SolveAll(const std::vector<LevelAttempt>& attempts, const Options& options, Totals& totals, Label label) {
    std::vector<SolveResult> results(attempts.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        SolverOptions solverOptions;
        solverOptions.maxSeconds = options.budgetMs / 1000.0;
        solverOptions.maxNodes = 1'000'000'000;
        for (std::size_t i; (i = next.fetch_add(1)) < attempts.size();) {
            results[i] = Solver::Solve(attempts[i], solverOptions);
        }
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < options.threads; ++t) workers.emplace_back(work);
    for (auto& w : workers) w.join();
    for (std::size_t i = 0; i < results.size(); ++i) {
        const SolveResult& r = results[i];
        totals.ms.push_back(r.milliseconds);
        if (!r.verified) ++totals.unverified;
        switch (r.verdict) {
            case SolveVerdict::Winnable: ++totals.winnable; break;
            case SolveVerdict::Unwinnable: ++totals.unwinnable; break;
            case SolveVerdict::Unknown:
                ++totals.unknown;
                totals.unknownDeals.push_back(label(i));
                break;
        }
    }
}

bool ReadText(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return static_cast<bool>(in) || in.eof();
}

int RunTurtle(const Options& options, Totals& totals) {
    const Data::LevelData level = benchrules::TailedTurtleLevel();
    std::vector<LevelAttempt> attempts;
    for (int i = 0; i < options.deals; ++i) {
        attempts.push_back(LevelAttempt::FromDealtLevel(
            level, benchrules::RandomDeal(level, options.firstSeed + static_cast<std::uint64_t>(i))));
    }
    SolveAll(attempts, options, totals, [&](std::size_t i) {
        return "turtle seed " + std::to_string(options.firstSeed + i);
    });
    return 0;
}

int RunLevels(const Options& options, Totals& totals) {
    int levels = 0;
    for (int k = options.from; k <= options.to; ++k) {
        const std::filesystem::path path = std::filesystem::path(options.dir) / ("level" + std::to_string(k) + ".json");
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            if (levels > 0 || k > options.from) break;  // the levels end here
            return Usage(path.string() + ": no such level file");
        }
        std::string text;
        if (!ReadText(path, text)) return Usage(path.string() + ": cannot be read");
        auto parsed = Data::LevelData::ParseJson(text, path.string());
        if (!parsed.ok()) return Usage(parsed.error().Message());
        const Data::LevelData level = std::move(parsed).value();
        std::vector<LevelAttempt> attempts;
        for (int i = 0; i < options.deals; ++i) {
            com::tarnwick::utils::SeedAllGenerators(options.firstSeed + static_cast<std::uint64_t>(i));
            Data::BoardData board = level.parsedBoardData;
            board.AssignValuesToTiles(k, false);
            attempts.push_back(LevelAttempt::FromDealtLevel(level, std::move(board)));
        }
        const long winnableBefore = totals.winnable;
        SolveAll(attempts, options, totals, [&](std::size_t i) {
            return "level " + std::to_string(k) + " seed " + std::to_string(options.firstSeed + i);
        });
        const long winnable = totals.winnable - winnableBefore;
        if (winnable < options.deals) {
            totals.levelLines.push_back("level " + std::to_string(k) + ": " + std::to_string(winnable) + " of " +
                                        std::to_string(options.deals) + " deals winnable");
        }
        ++levels;
    }
    std::printf("levels: %d\n", levels);
    return 0;
}

bool ParseNumber(const std::string& text, long long low, long long high, long long& out) {
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < low || v > high) return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("a mode is required");
    options.mode = args[0];
    std::size_t a = 1;
    if (options.mode == "levels") {
        if (args.size() < 2) return Usage("levels needs the folder of the level files");
        options.dir = args[1];
        a = 2;
    } else if (options.mode != "turtle") {
        return Usage("unknown mode \"" + options.mode + "\"");
    }
    for (; a < args.size(); a += 2) {
        if (a + 1 >= args.size()) return Usage(args[a] + " needs a value");
        long long v = 0;
        const std::string& name = args[a];
        if (!ParseNumber(args[a + 1], 0, 1LL << 40, v)) return Usage(name + " \"" + args[a + 1] + "\" is not a number");
        if (name == "--deals" && v >= 1) options.deals = static_cast<int>(std::min(v, 1'000'000LL));
        else if (name == "--from" && v >= 1) options.from = static_cast<int>(std::min(v, 1'000'000LL));
        else if (name == "--to" && v >= 1) options.to = static_cast<int>(std::min(v, 1'000'000LL));
        else if (name == "--budget-ms" && v >= 1) options.budgetMs = static_cast<int>(std::min(v, 600'000LL));
        else if (name == "--threads" && v >= 1) options.threads = static_cast<int>(std::min(v, 64LL));
        else if (name == "--first-seed") options.firstSeed = static_cast<std::uint64_t>(v);
        else return Usage("unknown option or value: " + name + " " + args[a + 1]);
    }
    Totals totals;
    const int status = options.mode == "turtle" ? RunTurtle(options, totals) : RunLevels(options, totals);
    if (status != 0) return status;
    if (totals.ms.empty()) return Usage("no deals");
    std::vector<double> sorted = totals.ms;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (const double m : sorted) sum += m;
    const std::size_t n = sorted.size();
    std::printf("deals: %zu (budget %d ms, %d threads)\n", n, options.budgetMs, options.threads);
    std::printf("winnable: %ld  proven not: %ld  unknown: %ld\n", totals.winnable, totals.unwinnable, totals.unknown);
    std::printf("mean: %.2f ms  median: %.3f ms  p99: %.1f ms  max: %.1f ms\n", sum / static_cast<double>(n),
                sorted[n / 2], sorted[std::min(n - 1, n * 99 / 100)], sorted.back());
    if (totals.unverified > 0) std::printf("lines that did not win on replay: %ld\n", totals.unverified);
    for (const auto& line : totals.levelLines) std::printf("%s\n", line.c_str());
    for (const auto& deal : totals.unknownDeals) std::printf("unknown: %s\n", deal.c_str());
    return totals.unknown == 0 && totals.unverified == 0 ? 0 : 1;
}
