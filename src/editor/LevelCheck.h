#pragma once
// The check of a level being edited: the solver on 50 deals of it (seeds 1 to 50, so the
// same level always gets the same deals), run on worker threads while the editor goes on,
// with the share of winnable deals, the median solve time and the difficulty measure of
// the level report (100 minus the share of deals a casual player wins: one that touches
// an item tile when one is free, else any free pair at random, and buys nothing).

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board/LevelData.h"
#include "rules/LevelAttempt.h"

namespace Mahjong::LevelEditor {

struct CheckReport {
    int deals = 0;
    int winnable = 0;
    int unwinnable = 0;
    int unknown = 0;  // the solver ran out of time
    double medianMilliseconds = 0;
    int casualWins = 0;
    std::string error;  // the level could not be dealt (no deal was solved)

    double WinnablePercent() const { return deals > 0 ? 100.0 * winnable / deals : 0.0; }
    double Difficulty() const { return deals > 0 ? 100.0 - 100.0 * casualWins / deals : 0.0; }
    bool Acceptable() const;
    // "Winnable: 49 of 50 (98 %)\nMedian solve: 2.1 ms\nDifficulty: 36"
    std::string Summary() const;
};

class LevelCheck {
public:
    static constexpr int DEALS = 50;
    static constexpr double MIN_WINNABLE_PERCENT = 98.0;
    static constexpr double SOLVE_SECONDS = 1.0;

    LevelCheck() = default;
    ~LevelCheck();
    LevelCheck(const LevelCheck&) = delete;
    LevelCheck& operator=(const LevelCheck&) = delete;

    // The deals of a level, dealt with seeds 1..count on the calling thread; the game's own
    // random generators are left as they were.
    static std::vector<Gameplay::LevelAttempt> Deal(const Gameplay::Data::LevelData& level, int count);
    // Whether a casual player wins this deal (its own generator from the seed).
    static bool CasualPlayerWins(Gameplay::LevelAttempt attempt, std::uint64_t seed);
    // The whole check on this thread and `threads` more workers (benchmarks, tools).
    static CheckReport Run(const Gameplay::Data::LevelData& level, int threads, int deals = DEALS);

    // Starts a check on `threads` workers in the background (a running one is stopped
    // first); fewer than 0: as many as the machine has cores to spare, at most four.
    void Start(const Gameplay::Data::LevelData& level, int threads = -1, int deals = DEALS);
    bool Running() const;
    // Deals finished of those started.
    int Finished() const;
    int Total() const;
    // Once no longer running: the report (joins the workers).
    bool TakeReport(CheckReport& out);
    void Cancel();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::vector<std::thread> workers_;
};

}  // namespace Mahjong::LevelEditor
