/*
 * Deals a level many times, solves each deal and lets a simulated casual player try it, then sums
 * both up in a report. Start makes the deals on the calling thread and puts them in a Shared
 * block; the workers then draw indexes from its atomic counter until none are left. TakeReport
 * joins the workers before it reads the results, and Cancel raises a flag and joins them too. Run
 * does the same, with the calling thread as one more worker.
 */
#include "editor/LevelCheck.h"

#include <algorithm>
#include <cstdio>

#include "rules/Solver.h"
#include "utils/RandomUtils.h"

namespace Mahjong::LevelEditor {

using com::tarnwick::utils::ListExtension;
using com::tarnwick::utils::RandomUtils;
using com::tarnwick::utils::Rng;
using Gameplay::AttemptStatus;
using Gameplay::LevelAttempt;
using Gameplay::Move;
using Gameplay::Solver;
using Gameplay::SolverOptions;
using Gameplay::SolveVerdict;

// Unknown deals count against the level, since only proven wins are in the share: 49 of 50 gives
// 98 % and passes, 48 of 50 gives 96 % and fails.
bool CheckReport::Acceptable() const { return error.empty() && WinnablePercent() >= LevelCheck::MIN_WINNABLE_PERCENT; }

std::string CheckReport::Summary() const {
    if (!error.empty()) return error;
    char text[256];
    std::snprintf(text, sizeof text, "Winnable: %d of %d (%.0f %%)%s\nMedian solve: %.1f ms\nDifficulty: %.0f",
                  winnable, deals, WinnablePercent(),
                  unknown > 0 ? (", " + std::to_string(unknown) + " unknown").c_str() : "", medianMilliseconds,
                  Difficulty());
    return text;
}

// Start fills this before any worker exists, and each worker holds its own shared_ptr to it. The
// vectors keep their size while threads run, so workers can write different elements without a
// lock.
struct LevelCheck::Shared {
    std::vector<LevelAttempt> attempts;
    std::vector<Gameplay::SolveResult> results;
    // One char for each deal, not vector<bool>, whose packed bits would make neighbouring deals
    // share memory between threads.
    std::vector<char> casual;
    std::atomic<int> next{0};
    std::atomic<int> finished{0};
    std::atomic<bool> cancel{false};
    std::string error;

    void Work() {
        for (;;) {
            if (cancel.load()) return;
            // Each index goes to one thread only. The counter may run past the end, by one for
            // each thread that finds nothing left.
            const int i = next.fetch_add(1);
            if (i >= static_cast<int>(attempts.size())) return;
            SolverOptions options;
            options.maxSeconds = SOLVE_SECONDS;
            results[static_cast<std::size_t>(i)] = Solver::Solve(attempts[static_cast<std::size_t>(i)], options);
            casual[static_cast<std::size_t>(i)] =
                CasualPlayerWins(attempts[static_cast<std::size_t>(i)], static_cast<std::uint64_t>(i + 1)) ? 1 : 0;
            finished.fetch_add(1);
        }
    }

    CheckReport Report() const {
        CheckReport r;
        r.error = error;
        r.deals = static_cast<int>(attempts.size());
        std::vector<double> times;
        for (std::size_t i = 0; i < results.size(); ++i) {
            switch (results[i].verdict) {
                case SolveVerdict::Winnable: ++r.winnable; break;
                case SolveVerdict::Unwinnable: ++r.unwinnable; break;
                case SolveVerdict::Unknown: ++r.unknown; break;
            }
            times.push_back(results[i].milliseconds);
            r.casualWins += casual[i];
        }
        if (!times.empty()) {
            std::sort(times.begin(), times.end());
            const std::size_t n = times.size();
            // With 50 times this is the mean of times[24] and times[25]; with 5 it is times[2].
            r.medianMilliseconds = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
        }
        return r;
    }
};

std::vector<LevelAttempt> LevelCheck::Deal(const Gameplay::Data::LevelData& level, int count) {
    // The deal draws from the game's generators; they are put back afterwards so that a
    // check changes nothing the game would draw next.
    const Rng savedValues = RandomUtils::Generator();
    const Rng savedShuffle = ListExtension::Generator();
    Gameplay::Data::LevelData copy = level;
    copy.CalculateGameConditions();
    std::vector<LevelAttempt> attempts;
    attempts.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int seed = 1; seed <= count; ++seed) {
        com::tarnwick::utils::SeedAllGenerators(static_cast<std::uint64_t>(seed));
        Gameplay::Data::BoardData board = copy.parsedBoardData;
        board.AssignValuesToTiles(0, copy.isHardLevel);
        attempts.push_back(LevelAttempt::FromDealtLevel(copy, std::move(board)));
    }
    RandomUtils::Generator() = savedValues;
    ListExtension::Generator() = savedShuffle;
    return attempts;
}

bool LevelCheck::CasualPlayerWins(LevelAttempt attempt, std::uint64_t seed) {
    // Work passes index + 1 as the seed, so a deal's casual result doesn't depend on which thread
    // plays it.
    Rng rng(seed * 0x2545F4914F6CDD1Dull + 1);
    while (attempt.status() == AttemptStatus::Playing) {
        const std::vector<Move> moves = attempt.AvailableMoves();
        if (moves.empty()) return false;
        const Move move = moves.front().IsItemTile() ? moves.front() : moves[rng.Below(moves.size())];
        if (!attempt.Play(move).accepted) return false;
    }
    return attempt.status() == AttemptStatus::Won;
}

CheckReport LevelCheck::Run(const Gameplay::Data::LevelData& level, int threads, int deals) {
    LevelCheck check;
    // Clamped to 0 because Start reads a negative count as a request to choose for itself; with 0
    // the calling thread plays every deal.
    check.Start(level, std::max(threads, 0), deals);
    // The calling thread works too, then waits for the others.
    if (check.shared_) check.shared_->Work();
    CheckReport report;
    check.TakeReport(report);
    return report;
}

void LevelCheck::Start(const Gameplay::Data::LevelData& level, int threads, int deals) {
    Cancel();
    auto shared = std::make_shared<Shared>();
    if (!level.rawDataTileList || level.rawDataTileList->empty()) {
        shared->error = "The level has no tiles to check";
    } else {
        shared->attempts = Deal(level, deals);
    }
    shared->results.resize(shared->attempts.size());
    shared->casual.assign(shared->attempts.size(), 0);
    shared_ = shared;
    if (threads < 0) {
        const unsigned hw = std::thread::hardware_concurrency();
        // One core is left free, within 1 to 4 workers: 8 cores give 4, 3 give 2, and an unknown
        // count (0) gives 1.
        threads = static_cast<int>(std::clamp(hw > 1 ? hw - 1 : 1u, 1u, 4u));
    }
    for (int i = 0; i < threads; ++i) workers_.emplace_back([shared] { shared->Work(); });
}

bool LevelCheck::Running() const {
    // A level with no tiles has 0 deals, so this is false at once and TakeReport hands out the
    // error.
    return shared_ && shared_->finished.load() < static_cast<int>(shared_->attempts.size()) && !shared_->cancel.load();
}

int LevelCheck::Finished() const { return shared_ ? shared_->finished.load() : 0; }
int LevelCheck::Total() const { return shared_ ? static_cast<int>(shared_->attempts.size()) : 0; }

bool LevelCheck::TakeReport(CheckReport& out) {
    if (!shared_) return false;
    // Joining waits for all deals still open, so calling this while Running is true blocks.
    for (auto& w : workers_)
        if (w.joinable()) w.join();
    workers_.clear();
    if (shared_->cancel.load()) {
        shared_.reset();
        return false;
    }
    out = shared_->Report();
    shared_.reset();
    return true;
}

void LevelCheck::Cancel() {
    // The flag is read between deals, so the join lasts until each worker ends the deal in hand.
    if (shared_) shared_->cancel.store(true);
    for (auto& w : workers_)
        if (w.joinable()) w.join();
    workers_.clear();
    shared_.reset();
}

LevelCheck::~LevelCheck() { Cancel(); }

}  // namespace Mahjong::LevelEditor
