// mahjong-tool solve FILE --level N [--seeds K] [--seed S] [--moves]: deals the level K
// times as the game deals level N (seeds S, S+1, ...) and asks the solver whether each
// deal can be won by pairs and item-tile touches alone. With --moves (and one seed) the
// answer carries the winning line: [id1,id2] for a pair, [id] for an item tile.

#include <algorithm>
#include <vector>

#include "Commands.h"
#include "ToolSupport.h"
#include "rules/LevelAttempt.h"
#include "rules/Solver.h"
#include "utils/EscapeText.h"
#include "utils/RandomUtils.h"

namespace MahjongTool::SolveCommand {

using namespace Mahjong::Gameplay;

// Each deal may take the solver's whole budget: a run of more deals would go on for hours.
constexpr int MAX_SEEDS = 100000;
// In milliseconds, for one deal and not for the run: 60000 becomes a maxSeconds of 60.
constexpr int MAX_BUDGET_MS = 60000;

// Checks the arguments first, reads the level once, then deals and solves in a loop. The loop
// keeps counts and times for all deals but the full solver result only for the last one.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // --moves is a switch; the other options take a value.
    std::vector<std::string> rest;
    // The switch is taken out before ParseArguments runs, because that function gives each option
    // the next word as its value. Without this step, "--moves a.json" would swallow the file name.
    bool withMoves = false;
    for (const auto& word : args) {
        if (word == "--moves") {
            withMoves = true;
        } else {
            rest.push_back(word);
        }
    }
    const auto parsed = ParseArguments("solve", rest, {"level", "seeds", "seed", "budget-ms"}, err);
    if (!parsed) return EXIT_BAD_INPUT;
    if (!ExpectPositional("solve", *parsed, 1, err)) return EXIT_BAD_INPUT;
    const auto levelText = parsed->Option("level");
    if (!levelText) return ArgumentError("solve", "--level N is required", err);
    const auto levelNumber = ParseLevelNumber("solve", *levelText, err);
    if (!levelNumber) return EXIT_BAD_INPUT;
    // The default depends on --moves so that the switch works alone: it then means one deal, while
    // a plain run makes 100.
    int seeds = withMoves ? 1 : 100;
    if (const auto text = parsed->Option("seeds")) {
        const auto n = ParseInt(*text);
        if (!n || *n < 1) return ArgumentError("solve", "--seeds \"" + *text + "\" is not a positive count", err);
        if (*n > MAX_SEEDS) {
            return ArgumentError("solve", "--seeds " + *text + " is more deals than one run takes (at most " +
                                              std::to_string(MAX_SEEDS) + ")",
                                 err);
        }
        seeds = *n;
    }
    // Tested after --seeds is parsed, so "--moves --seeds 5" is refused here. The moves printed
    // below come from `last`, which holds one deal's result.
    if (withMoves && seeds != 1) return ArgumentError("solve", "--moves needs a single deal (--seeds 1)", err);
    std::uint64_t firstSeed = 1;
    if (const auto text = parsed->Option("seed")) {
        const auto s = ParseSeed(*text);
        if (!s) return ArgumentError("solve", "--seed \"" + *text + "\" is not a whole number", err);
        firstSeed = *s;
    }
    // Without --budget-ms the solver's own default limits stay in force.
    SolverOptions options;
    if (const auto text = parsed->Option("budget-ms")) {
        const auto ms = ParseInt(*text);
        if (!ms || *ms < 1) return ArgumentError("solve", "--budget-ms \"" + *text + "\" is not a positive time", err);
        if (*ms > MAX_BUDGET_MS) {
            return ArgumentError("solve", "--budget-ms " + *text + " is longer than one deal may take (at most " +
                                              std::to_string(MAX_BUDGET_MS) + ")",
                                 err);
        }
        // Dividing by 1000.0 rather than 1000 keeps the fraction: 1500 gives 1.5 seconds, not 1.
        options.maxSeconds = *ms / 1000.0;
    }

    auto level = ReadLevelArgument("solve", parsed->positional[0], LevelChecks::Playable, err);
    if (!level) return EXIT_BAD_INPUT;

    int winnable = 0, unwinnable = 0, unknown = 0;
    std::vector<double> times;
    SolveResult last;
    for (int i = 0; i < seeds; ++i) {
        // Seeding inside the loop ties a deal to its own seed and not to the deals before it. With
        // --seed 7 --seeds 3 the seeds are 7, 8 and 9, and the last deal can be repeated alone
        // with --seed 9. The sum is unsigned, so past the largest value it wraps to 0.
        com::tarnwick::utils::SeedAllGenerators(firstSeed + static_cast<std::uint64_t>(i));
        // Each round starts from the board as read, not from the previous deal. The board is moved
        // into the attempt below and must not be used after that.
        Data::BoardData board = level->parsedBoardData;
        board.AssignValuesToTiles(*levelNumber, false);
        const LevelAttempt attempt = LevelAttempt::FromDealtLevel(*level, std::move(board));
        last = Solver::Solve(attempt, options);
        // The message names the seed so that the deal can be repeated. The loop goes on: the
        // deal's time and verdict are still counted, and the exit code does not change.
        if (!last.verified) {
            err << "mahjong-tool solve: " << Mahjong::EscapeText(parsed->positional[0]) << ": seed "
                << firstSeed + static_cast<std::uint64_t>(i)
                << ": the solver's line did not win when replayed (a fault in the solver)\n";
        }
        times.push_back(last.milliseconds);
        switch (last.verdict) {
            case SolveVerdict::Winnable: ++winnable; break;
            case SolveVerdict::Unwinnable: ++unwinnable; break;
            case SolveVerdict::Unknown: ++unknown; break;
        }
    }
    // --seeds is at least 1, so the list is never empty and both back() and the middle index are
    // valid. For an even count the upper middle is taken: with 100 times, index 50, the 51st
    // smallest.
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    // Rounds to three decimals by adding a half and cutting off the rest, which is right for times
    // of zero or more: 1.23456 becomes 1235.06, then 1235, then 1.235.
    const auto round3 = [](double v) { return static_cast<double>(static_cast<long long>(v * 1000.0 + 0.5)) / 1000.0; };
    Json result;
    result["seeds"] = seeds;
    result["winnable"] = winnable;
    result["unwinnable"] = unwinnable;
    result["unknown"] = unknown;
    result["medianMs"] = round3(sorted[sorted.size() / 2]);
    result["maxMs"] = round3(sorted.back());
    if (withMoves) {
        result["verdict"] = std::string(SolveVerdictName(last.verdict));
        Json moves = Json::array();
        for (const Move& move : last.moves) {
            // The length of the inner array tells a reader of the JSON which kind of move it is,
            // so tile2 is left out for an item tile.
            moves.push_back(move.IsItemTile() ? Json::array({move.tile1}) : Json::array({move.tile1, move.tile2}));
        }
        result["moves"] = std::move(moves);
    }
    out << result.dump() << "\n";
    return EXIT_OK;
}

}  // namespace MahjongTool::SolveCommand
