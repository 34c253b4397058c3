// The solver: verdicts on small boards, its winning lines, its budget, and a check against
// an exhaustive search that plays every line through LevelAttempt itself.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

#include "RulesFixtures.h"
#include "rules/Solver.h"
#include "utils/RandomUtils.h"

namespace Mahjong::Gameplay {
namespace {

using Testing::AttemptFrom;
using Testing::Id;

struct VerdictCase {
    const char* name;
    const char* datas;
    SolveVerdict verdict;
};
class SolverVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(SolverVerdictTest, DecidesAndItsLineWins) {
    const LevelAttempt attempt = AttemptFrom(GetParam().datas);
    SolverOptions options;
    options.maxSeconds = 0;
    const SolveResult result = Solver::Solve(attempt, options);
    EXPECT_EQ(result.verdict, GetParam().verdict);
    EXPECT_TRUE(result.verified);
    if (result.verdict == SolveVerdict::Winnable) {
        LevelAttempt replay = attempt;
        for (const Move& move : result.moves) ASSERT_TRUE(replay.Play(move).accepted) << MoveToJson(move);
        EXPECT_EQ(replay.status(), AttemptStatus::Won);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolverVerdictTest,
    ::testing::Values(
        VerdictCase{"OnePair", "[[0,0,0,1,5,0],[0,4,0,1,5,0]]", SolveVerdict::Winnable},
        // The two 5s lie one on the other: neither can ever be free with its only partner.
        VerdictCase{"PairStackedOnItself", "[[0,0,0,1,5,0],[1,0,0,1,5,0],[0,4,0,1,6,0],[0,8,0,1,6,0]]",
                    SolveVerdict::Unwinnable},
        // A row 7 7 8 8 between walls... the row 8 7 7 8: only the ends are free; taking
        // the 8s first opens the 7s.
        VerdictCase{"RowOpenedFromTheEnds", "[[0,0,0,1,8,0],[0,2,0,1,7,0],[0,4,0,1,7,0],[0,6,0,1,8,0]]",
                    SolveVerdict::Winnable},
        // Crossed stacks: 5 on 6 and 6 on 5 can never be undone.
        VerdictCase{"CrossedStacks", "[[0,0,0,1,6,0],[1,0,0,1,5,0],[0,6,0,1,5,0],[1,6,0,1,6,0]]",
                    SolveVerdict::Unwinnable},
        // Three 5s free and one under the first: the solver must leave the right one.
        VerdictCase{"ChooseWhichToLeave",
                    "[[0,0,0,1,9,0],[1,0,0,1,5,0],[0,6,0,1,5,0],[0,10,0,1,5,0],[0,14,0,1,5,0],[1,14,0,1,9,0]]",
                    SolveVerdict::Winnable},
        // A row 5 6 5 6: each pair needs a tile of the other gone first to open a side.
        VerdictCase{"RowOfCrossedPairs", "[[0,0,0,1,5,0],[0,2,0,1,6,0],[0,4,0,1,5,0],[0,6,0,1,6,0]]",
                    SolveVerdict::Unwinnable},
        // A row 5 6 6 5 5 6 6 5: the middle 5s must go together, or an end 5 with an inner one.
        VerdictCase{"RowOfFourOfEach",
                    "[[0,0,0,1,5,0],[0,2,0,1,6,0],[0,4,0,1,6,0],[0,6,0,1,5,0],[0,8,0,1,5,0],[0,10,0,1,6,0],"
                    "[0,12,0,1,6,0],[0,14,0,1,5,0]]",
                    SolveVerdict::Winnable},
        // Bears and honey tiles to free, no board to clear: the 50s, free from the start,
        // must be kept for the turn after the honey tile that frees the bear has gone.
        VerdictCase{"PairKeptForTheLastTurn",
                    "[[1,7,2,1,48,1],[0,3,3,1,48,0],[1,5,3,2,0,0],[0,7,4,7,0,0],[1,3,3,7,0,0],[0,4,1,1,2,0],"
                    "[2,5,1,1,2,0],[0,5,4,1,2,0],[2,2,4,1,2,0],[1,2,0,1,3,0],[2,7,4,1,3,0],[1,0,0,1,50,0],"
                    "[1,0,3,1,50,0]]",
                    SolveVerdict::Winnable},
        // Two hint tiles are the only free tiles, one of them on the pair: touching the
        // other first leaves a lone free tile, which ends the game.
        VerdictCase{"ItemTileOnThePairTouchedFirst",
                    "[[0,0,0,11,0,0],[1,7,0,11,0,0],[0,6,0,1,5,0],[0,8,0,1,5,0]]", SolveVerdict::Winnable},
        // A bear to free under one tile of a pair, a hint tile under the other.
        VerdictCase{"BearUnderAPair", "[[0,0,0,2,0,0],[1,0,0,1,5,0],[0,6,0,11,0,0],[1,6,0,1,5,0]]",
                    SolveVerdict::Winnable}),
    [](const auto& param) { return std::string(param.param.name); });

// Losses the solver must see in the first position, before any move is tried: with a
// budget of two positions it may look at the first one's moves but play only one of them.
// Each board also has two free pairs elsewhere, so that playing on would take positions.
struct FirstPositionLossCase {
    const char* name;
    const char* datas;
};
class SolverFirstPositionLossTest : public ::testing::TestWithParam<FirstPositionLossCase> {};

TEST_P(SolverFirstPositionLossTest, ProvedLostWithoutPlaying) {
    const LevelAttempt attempt = AttemptFrom(GetParam().datas);
    ASSERT_EQ(attempt.status(), AttemptStatus::Playing);
    SolverOptions options;
    options.maxSeconds = 0;
    options.maxNodes = 2;
    EXPECT_EQ(Solver::Solve(attempt, options).verdict, SolveVerdict::Unwinnable);
    // And the whole search agrees.
    options.maxNodes = 1'000'000;
    EXPECT_EQ(Solver::Solve(attempt, options).verdict, SolveVerdict::Unwinnable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolverFirstPositionLossTest,
    ::testing::Values(
        // The bear lies under a stone wall, which never leaves.
        FirstPositionLossCase{"BearUnderAWall",
                              "[[0,0,0,2,0,0],[1,0,0,5,0,0],[0,6,0,1,6,0],[0,10,0,1,6,0],[0,14,0,1,7,0],"
                              "[0,18,0,1,7,0]]"},
        // The 5 on the bear straddles the bear and the only other 5, which it covers.
        FirstPositionLossCase{"BearUnderATileOnItsOnlyPartner",
                              "[[0,0,0,2,0,0],[0,2,0,1,5,0],[1,1,0,1,5,0],[0,6,0,1,6,0],[0,10,0,1,6,0],"
                              "[0,14,0,1,7,0],[0,18,0,1,7,0]]"},
        // The same for a honey tile, with its honey bag.
        FirstPositionLossCase{"HoneyUnderATileOnItsOnlyPartner",
                              "[[0,0,0,7,0,0],[0,2,0,1,5,0],[1,1,0,1,5,0],[0,6,0,1,6,0],[0,10,0,1,6,0],"
                              "[0,14,0,1,7,0],[0,18,0,1,7,0],[0,0,6,8,0,0]]"},
        // The 5 on the bear has one partner, which lies under an 8 whose only partner
        // lies under them both.
        FirstPositionLossCase{"BearBehindAPartnerUnderATileOnItsOwnPartner",
                              "[[0,0,0,2,0,0],[1,0,0,1,5,0],[0,6,0,1,8,0],[1,6,0,1,5,0],[2,6,0,1,8,0],"
                              "[0,10,0,1,6,0],[0,14,0,1,6,0],[0,18,0,1,7,0],[0,22,0,1,7,0]]"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SolverTest, BudgetRunsOutAsUnknown) {
    // A 4 by 4 block of eight different pairs on two layers needs more than one position.
    std::string datas = "[";
    int v = 1;
    for (int layer = 0; layer < 2; ++layer) {
        for (int x = 0; x < 8; x += 2) {
            for (int y = 0; y < 4; y += 2) {
                if (datas.size() > 1) datas += ",";
                datas += "[" + std::to_string(layer) + "," + std::to_string(x) + "," + std::to_string(y) + ",1," +
                         std::to_string((v++ + 1) / 2) + ",0]";
            }
        }
    }
    datas += "]";
    const LevelAttempt attempt = AttemptFrom(datas);
    SolverOptions options;
    options.maxNodes = 1;
    options.maxSeconds = 0;
    EXPECT_EQ(Solver::Solve(attempt, options).verdict, SolveVerdict::Unknown);
}

// Every line of play, through LevelAttempt alone: the truth the solver must agree with.
bool ExhaustiveWin(const LevelAttempt& attempt, std::set<std::vector<int>>& lost) {
    std::vector<int> key;
    for (const auto& t : attempt.board().tilesList()) key.push_back(t->ID);
    if (lost.count(key)) return false;
    for (const Move& move : attempt.AvailableMoves()) {
        LevelAttempt next = attempt;
        next.Play(move);
        if (next.status() == AttemptStatus::Won) return true;
        if (next.status() == AttemptStatus::Playing && ExhaustiveWin(next, lost)) return true;
    }
    lost.insert(key);
    return false;
}

// Small random boards with stacks, half offsets, wraps, bears, honey, golden and item tiles.
LevelAttempt RandomSmallLevel(com::tarnwick::utils::Rng& rng) {
    const auto below = [&](int n) { return static_cast<int>(rng.Below(static_cast<std::uint64_t>(n))); };
    BoardData board;
    std::vector<TilePtr> normals;
    const int want = 6 + below(9);
    for (int attempts = 0; attempts < 200 && static_cast<int>(board.TileCount()) < want; ++attempts) {
        const int layer = below(3);
        const int x = below(8), y = below(5);
        const int roll = below(20);
        TileType type = TileType::normal;
        if (roll == 0) type = TileType::smallBear;
        else if (roll == 1) type = TileType::hint;
        else if (roll == 2) type = TileType::bomb;
        else if (roll == 3) type = TileType::block;
        else if (roll == 4) type = TileType::cloth;
        auto tile = board.AddTile(layer, x, y, type, 0);
        if (tile && type == TileType::normal) normals.push_back(tile);
    }
    if (below(2) == 0) board.AddTile(0, 10, 0, TileType::luggage, 0);
    if (normals.size() % 2) {
        board.RemoveTile(normals.back()->ID);
        normals.pop_back();
    }
    // Values in pairs from a few symbols so that groups of four occur; some golden pairs,
    // some wrapped tiles (wraps stay only on values of 47 and up, as a level file keeps them).
    const bool golden = below(3) == 0;
    for (std::size_t i = 0; i < normals.size(); i += 2) {
        const int value = golden && i == 0 ? 0 : 1 + below(3);
        for (std::size_t k = i; k < i + 2; ++k) {
            normals[k]->value = value == 0 ? 0 : (below(4) == 0 ? 47 + value : value);
            if (golden && i == 0) normals[k]->type = TileType::gold;
        }
        if (normals[i]->value >= 47) normals[i + 1]->value = normals[i]->value;
    }
    for (const auto& t : normals) {
        if (t->value >= 47 && below(2) == 0) t->wrappedType = below(3) == 0 ? Data::WrappedType::DoubleWrapped
                                                                         : Data::WrappedType::Wrapped;
    }
    Data::LevelData level;
    level.rawDataTileList = board.ToRawData();
    level.CalculateGameConditions();
    return LevelAttempt::FromDealtLevel(level, level.parsedBoardData);
}

std::string Records(const LevelAttempt& attempt) {
    std::string text;
    for (const auto& r : attempt.board().ToRawData()) {
        text += "[";
        for (std::size_t k = 0; k < r.size(); ++k) text += (k ? "," : "") + std::to_string(r[k]);
        text += "]";
    }
    return text;
}

// MAHJONG_SOLVER_BOARDS=5000 runs a longer check.
int BoardCount() {
    const char* text = std::getenv("MAHJONG_SOLVER_BOARDS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 400;
}

TEST(SolverTest, AgreesWithExhaustivePlayOnRandomSmallBoards) {
    com::tarnwick::utils::Rng rng(20261223);
    int winnable = 0, unwinnable = 0;
    const int boards = BoardCount();
    for (int i = 0; i < boards; ++i) {
        const LevelAttempt attempt = RandomSmallLevel(rng);
        std::set<std::vector<int>> lost;
        const bool truth = ExhaustiveWin(attempt, lost);
        SolverOptions options;
        options.maxSeconds = 0;
        const SolveResult result = Solver::Solve(attempt, options);
        ASSERT_NE(result.verdict, SolveVerdict::Unknown) << "board " << i;
        ASSERT_TRUE(result.verified) << "board " << i;
        ASSERT_EQ(result.verdict == SolveVerdict::Winnable, truth) << "board " << i << ": " << Records(attempt);
        (truth ? winnable : unwinnable) += 1;
    }
    // The boards must test both answers.
    EXPECT_GT(winnable, 50);
    EXPECT_GT(unwinnable, 50);
}

}  // namespace
}  // namespace Mahjong::Gameplay
