#pragma once
// The solver: whether an attempt can still be won by pairs and item-tile touches alone (no
// bought items), seeing every value, and a winning line when it finds one.
//
// It searches depth first over a compact copy of the board (which tiles block which is
// fixed by the layout, so a position is the set of tiles still on the board), remembers
// the positions it has lost from, and prunes:
//  - free item tiles are tried first (touching one takes a tile away and blocks nothing);
//  - a matching group whose remaining tiles are all free (an even number) is taken
//    without searching alternatives, while no item tile is on the board;
//  - a position where the last two tiles of a group lie one under the other (directly or
//    through a stack or wrapped tiles) is lost, on boards without bomb tiles.
// Every turn runs the same end-of-turn rules as LevelAttempt; the winning line is
// replayed through LevelAttempt before it is reported (SolverOptions::verify).

#include <cstdint>
#include <string_view>
#include <vector>

#include "rules/LevelAttempt.h"
#include "rules/Move.h"

namespace Mahjong::Gameplay {

enum class SolveVerdict { Winnable, Unwinnable, Unknown };
std::string_view SolveVerdictName(SolveVerdict verdict);  // "winnable", "unwinnable", "unknown"

struct SolverOptions {
    std::uint64_t maxNodes = 5'000'000;  // positions expanded before giving up
    double maxSeconds = 1.0;             // wall time before giving up; 0 or less: no limit
    bool verify = true;                  // replay a found line through LevelAttempt
};

struct SolveResult {
    SolveVerdict verdict = SolveVerdict::Unknown;
    std::vector<Move> moves;  // the winning line, when winnable
    std::uint64_t nodes = 0;
    double milliseconds = 0.0;
    // False when a found line did not win on replay: the solver and the rules disagree
    // (a fault; the verdict is then Unknown).
    bool verified = true;
};

class Solver {
public:
    // Boards of up to this many tiles are searched; larger ones answer Unknown.
    static constexpr std::size_t MAX_TILES = 512;

    static SolveResult Solve(const LevelAttempt& attempt, const SolverOptions& options = {});
};

}  // namespace Mahjong::Gameplay
