#pragma once
// The solver: whether an attempt can still be won by pairs and item-tile touches alone (no
// bought items), seeing every value, and a winning line when it finds one.
//
// It searches depth first over a compact copy of the board (which tiles block which is
// fixed by the layout, so a position is the set of tiles still on the board), remembers
// the positions it has lost from, restarts with node caps in the Luby sequence and
// shuffled ties, and prunes:
//  - free item tiles are tried first (touching one takes a tile away and blocks nothing);
//    when every item tile left is free, none is a bomb and a pair is free too, one is
//    touched without trying alternatives (where the shortcut below is safe);
//  - a matching group whose remaining tiles are all free (an even number) is taken
//    without searching alternatives, while no item tile is on the board and no honey tile
//    goal shares the board with another goal;
//  - on boards without bomb tiles, a position where a group that must be cleared cannot
//    be split into pairs that could be free together (a tile under its partner, or shut
//    in on both sides by what needs its partner gone), or where the pairs of such groups
//    must each leave before another in a ring (for every split of the groups of four
//    that have a choice, as far as a few such groups go), is lost. The tiles that must
//    leave before a bear or a honey tile can be free count as such a group's tiles: one
//    with no partner it could be free with, or a stone wall among them, loses too, and a
//    lone partner must leave as well;
//  - on the same boards, a closed group (whose first pair must be two of its tiles free
//    now) that must be cleared and has fewer than two free tiles is lost; where the
//    shortcut above is safe, its pairs are the only moves tried;
//  - on a board to be cleared with no item tile left, where such a closed group exists,
//    only the free pairs of the smallest stubborn set of groups are tried (a set holding,
//    for each of its tiles that is not free, a tile whose pair must come first): the
//    moves of the other groups can neither free its tiles nor take them, so every end a
//    line can reach is reached through it.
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
