// The rules of a turn: matching, item tiles, the end of a turn and the no-move test.

#include <gtest/gtest.h>

#include <algorithm>

#include "RulesFixtures.h"
#include "rules/LevelAttempt.h"

namespace Mahjong::Gameplay {
namespace {

using Data::TileType;
using Testing::AttemptFrom;
using Testing::Id;

std::vector<int> Ids(const std::vector<TilePtr>& tiles) {
    std::vector<int> ids;
    for (const auto& t : tiles) ids.push_back(t->ID);
    return ids;
}

// --- The no-move test ----------------------------------------------------------------

struct MoveCase {
    const char* name;
    const char* datas;  // every tile free: one row, two columns apart each side... see below
    bool expected;
};

// Tiles spaced four columns apart on layer 0 are all free.
class CheckMoveAvailableTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CheckMoveAvailableTest, AnswersFromTheFreeTiles) {
    LevelAttempt attempt = AttemptFrom(GetParam().datas);
    const auto free = attempt.board().getFreeTiles(false);
    ASSERT_EQ(free.size(), attempt.board().TileCount()) << "fixture tiles must all be free";
    EXPECT_EQ(LevelAttempt::checkMoveAvailable(free), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckMoveAvailableTest,
    ::testing::Values(
        // Any two golden tiles are a pair, whatever values their records carry.
        MoveCase{"GoldenTilesOfDifferentValues", "[[0,0,0,6,3,0],[0,4,0,6,7,0]]", true},
        MoveCase{"GoldenTilesOfEqualValues", "[[0,0,0,6,0,0],[0,4,0,6,0,0]]", true},
        MoveCase{"DifferentSymbols", "[[0,0,0,1,5,0],[0,4,0,1,6,0]]", false},
        MoveCase{"TwoSeasons", "[[0,0,0,1,39,0],[0,4,0,1,41,0]]", true},
        MoveCase{"SeasonAndFlower", "[[0,0,0,1,41,0],[0,4,0,1,42,0]]", false},
        MoveCase{"GoldenAndNormalOfOneValue", "[[0,0,0,6,5,0],[0,4,0,1,5,0]]", false},
        // A golden tile of the same value between two normal tiles in value order does
        // not hide their pair.
        MoveCase{"PairAroundAGoldenTile", "[[0,0,0,1,5,0],[0,4,0,6,5,0],[0,8,0,1,5,0]]", true},
        MoveCase{"LoneItemTileAmongOthers", "[[0,0,0,1,5,0],[0,4,0,11,0,0]]", true},
        MoveCase{"BearsAndHoneyAreNoMove", "[[0,0,0,2,0,0],[0,4,0,2,0,0],[0,8,0,7,0,0],[0,12,0,7,0,0]]",
                 false}),
    [](const auto& param) { return std::string(param.param.name); });

// --- Matching -------------------------------------------------------------------------

TEST(MatchTest, GoldenPairLowersTheGoldenAndTheNormalCounter) {
    // Two golden tiles of different values and a normal pair: goal collectGold.
    LevelAttempt attempt = AttemptFrom("[[0,0,0,6,3,0],[0,4,0,6,9,0],[0,8,0,1,5,0],[0,12,0,1,5,0]]");
    ASSERT_TRUE(attempt.HasGoal(GameCondition::collectGold));
    const GoalCounters before = attempt.counters();
    const TurnResult turn = attempt.Play(Move::Pair(Id(0, 0, 0), Id(0, 4, 0)));
    ASSERT_TRUE(turn.accepted);
    ASSERT_EQ(turn.matches.size(), 1u);
    EXPECT_TRUE(turn.matches[0].golden);
    EXPECT_EQ(turn.matches[0].matchScore, 50);
    EXPECT_EQ(attempt.counters().totalGold, before.totalGold - 2);
    EXPECT_EQ(attempt.counters().totalNormalAndWrappedTiles, before.totalNormalAndWrappedTiles - 2);
    EXPECT_TRUE(turn.endTurn.won);
    EXPECT_EQ(attempt.status(), AttemptStatus::Won);
}

TEST(MatchTest, RefusesWhatIsNoLegalPairAndChangesNothing) {
    // (0,0) lies under (1,0,0); (0,4) and (0,8) differ; (0,12) matches (0,0).
    LevelAttempt attempt =
        AttemptFrom("[[0,0,0,1,5,0],[1,0,0,1,7,0],[0,4,0,1,6,0],[0,8,0,1,8,0],[0,12,0,1,5,0],[0,16,0,1,7,0]]");
    const std::size_t tiles = attempt.board().TileCount();
    EXPECT_FALSE(attempt.Play(Move::Pair(Id(0, 0, 0), Id(0, 12, 0))).accepted) << "covered tile";
    EXPECT_FALSE(attempt.Play(Move::Pair(Id(0, 4, 0), Id(0, 8, 0))).accepted) << "different symbols";
    EXPECT_FALSE(attempt.Play(Move::Pair(Id(0, 4, 0), Id(0, 4, 0))).accepted) << "same tile twice";
    EXPECT_FALSE(attempt.Play(Move::Pair(Id(0, 4, 0), 999)).accepted) << "not on the board";
    EXPECT_FALSE(attempt.Play(Move::ItemTile(Id(0, 4, 0))).accepted) << "not an item tile";
    EXPECT_EQ(attempt.board().TileCount(), tiles);
    EXPECT_TRUE(attempt.Play(Move::Pair(Id(1, 0, 0), Id(0, 16, 0))).accepted);
    EXPECT_TRUE(attempt.Play(Move::Pair(Id(0, 0, 0), Id(0, 12, 0))).accepted) << "uncovered now";
}

TEST(TouchTest, BlockedTileReportsItsNeighboursAndStoneWallsNothing) {
    // A tile with neighbours on both sides and a tile on top; a stone wall apart.
    LevelAttempt attempt =
        AttemptFrom("[[0,0,0,1,5,0],[0,2,0,1,6,0],[0,4,0,1,7,0],[1,2,0,1,8,0],[0,10,0,5,0,0],[0,14,0,9,0,0]]");
    const TouchCheck blocked = attempt.CheckTouch(Id(0, 2, 0));
    EXPECT_EQ(blocked.kind, TouchKind::Blocked);
    EXPECT_EQ(blocked.collidedTiles, (std::vector<int>{Id(0, 0, 0), Id(0, 4, 0), Id(1, 2, 0)}));
    const TouchCheck wall = attempt.CheckTouch(Id(0, 10, 0));
    EXPECT_EQ(wall.kind, TouchKind::Blocked);
    EXPECT_TRUE(wall.collidedTiles.empty());
    EXPECT_EQ(attempt.CheckTouch(Id(1, 2, 0)).kind, TouchKind::Selectable);
    EXPECT_EQ(attempt.CheckTouch(Id(0, 14, 0)).kind, TouchKind::ItemTile);
    EXPECT_EQ(attempt.CheckTouch(4242).kind, TouchKind::NotOnBoard);
}

// --- The end of a turn ----------------------------------------------------------------

TEST(EndTurnTest, StackedBearsAreAllFreedInOneTurn) {
    // Two bears stacked under a normal pair's first tile; the pair's partner lies apart.
    LevelAttempt attempt = AttemptFrom("[[0,0,0,2,0,0],[1,0,0,2,0,0],[2,0,0,1,5,0],[0,8,0,1,5,0]]");
    ASSERT_EQ(attempt.goals(), std::vector<GameCondition>{GameCondition::rescueBear});
    const TurnResult turn = attempt.Play(Move::Pair(Id(2, 0, 0), Id(0, 8, 0)));
    ASSERT_TRUE(turn.accepted);
    EXPECT_EQ(Ids(turn.endTurn.freedBears), (std::vector<int>{Id(1, 0, 0), Id(0, 0, 0)}));
    EXPECT_EQ(turn.endTurn.bonusScore, 50);
    EXPECT_TRUE(turn.endTurn.playsAnimation);
    EXPECT_EQ(attempt.counters().totalBear, 0);
    EXPECT_TRUE(turn.endTurn.won);
}

TEST(EndTurnTest, LastHoneyTilePacksTheBagInTheSameTurn) {
    // Honey bag (6 by 4) at the left, two honey tiles: one free, one under a normal tile.
    LevelAttempt attempt = AttemptFrom(
        "[[0,0,0,8,0,0],[0,8,0,7,0,0],[0,14,0,7,0,0],[1,14,0,1,5,0],[0,20,0,1,5,0],[0,8,6,1,9,0],[0,14,6,1,9,0]]");
    ASSERT_TRUE(attempt.HasGoal(GameCondition::luggage));
    ASSERT_EQ(attempt.counters().totalCloth, 2);
    // The first turn collects the free honey tile only.
    TurnResult turn = attempt.Play(Move::Pair(Id(0, 8, 6), Id(0, 14, 6)));
    ASSERT_TRUE(turn.accepted);
    EXPECT_EQ(Ids(turn.endTurn.collectedCloth), std::vector<int>{Id(0, 8, 0)});
    EXPECT_EQ(turn.endTurn.packedLuggage, nullptr);
    EXPECT_TRUE(attempt.board().HasTile(Id(0, 0, 0)));
    EXPECT_EQ(attempt.counters().totalLuggage, 1);
    // The second uncovers the last one: it is packed and the bag leaves the board.
    turn = attempt.Play(Move::Pair(Id(1, 14, 0), Id(0, 20, 0)));
    ASSERT_TRUE(turn.accepted);
    EXPECT_EQ(Ids(turn.endTurn.collectedCloth), std::vector<int>{Id(0, 14, 0)});
    ASSERT_NE(turn.endTurn.packedLuggage, nullptr);
    EXPECT_EQ(turn.endTurn.packedLuggage->ID, Id(0, 0, 0));
    EXPECT_FALSE(attempt.board().HasTile(Id(0, 0, 0)));
    EXPECT_EQ(attempt.counters().totalLuggage, 0);
    EXPECT_EQ(attempt.counters().totalCloth, 0);
    EXPECT_TRUE(turn.endTurn.won);
}

TEST(EndTurnTest, TilesThatAreNoGoalStayOnTheBoard) {
    // Bears, golden and honey tiles without a time limit: the goals are bears and gold, so
    // the free honey tile is never collected.
    LevelAttempt attempt = AttemptFrom("[[0,0,0,2,0,0],[0,4,0,6,0,0],[0,8,0,6,0,0],[0,12,0,7,0,0],[0,16,0,8,0,0]]");
    ASSERT_EQ(attempt.goals(), (std::vector<GameCondition>{GameCondition::rescueBear, GameCondition::collectGold}));
    const TurnResult turn = attempt.Play(Move::Pair(Id(0, 4, 0), Id(0, 8, 0)));
    ASSERT_TRUE(turn.accepted);
    EXPECT_EQ(turn.endTurn.freedBears.size(), 1u);
    EXPECT_TRUE(turn.endTurn.collectedCloth.empty());
    EXPECT_TRUE(attempt.board().HasTile(Id(0, 12, 0)));
    EXPECT_TRUE(turn.endTurn.won);
}

TEST(EndTurnTest, BearFreedByAHoneyTileWaitsForTheNextTurn) {
    // A bear under a honey tile: bears are freed before honey is collected, so the bear
    // is freed at the end of the following turn.
    LevelAttempt attempt = AttemptFrom(
        "[[0,0,0,2,0,0],[1,0,0,7,0,0],[2,0,0,1,5,0],[0,6,0,1,5,0],[0,10,0,1,6,0],[0,14,0,1,6,0],[0,0,8,8,0,0]]");
    ASSERT_EQ(attempt.goals(), (std::vector<GameCondition>{GameCondition::rescueBear, GameCondition::luggage}));
    TurnResult turn = attempt.Play(Move::Pair(Id(2, 0, 0), Id(0, 6, 0)));
    EXPECT_TRUE(turn.endTurn.freedBears.empty());
    EXPECT_EQ(Ids(turn.endTurn.collectedCloth), std::vector<int>{Id(1, 0, 0)});
    EXPECT_FALSE(turn.endTurn.won);
    turn = attempt.Play(Move::Pair(Id(0, 10, 0), Id(0, 14, 0)));
    EXPECT_EQ(Ids(turn.endTurn.freedBears), std::vector<int>{Id(0, 0, 0)});
    EXPECT_TRUE(turn.endTurn.won);
}

struct OfferCase {
    const char* name;
    const char* datas;
    NoMoveOffer offer;
};
class NoMoveOfferTest : public ::testing::TestWithParam<OfferCase> {};

// The first pair at (0,0)/(0,4) is played; a bear lies under (0,0) so the goal is bears
// and the attempt is not won. What is left decides the offer.
TEST_P(NoMoveOfferTest, OffersByTheFreeTilesLeft) {
    LevelAttempt attempt = AttemptFrom(GetParam().datas);
    const TurnResult turn = attempt.Play(Move::Pair(Id(1, 0, 20), Id(0, 4, 20)));
    ASSERT_TRUE(turn.accepted);
    ASSERT_FALSE(turn.endTurn.won);
    EXPECT_EQ(turn.endTurn.offer, GetParam().offer);
    EXPECT_EQ(attempt.status(), GetParam().offer == NoMoveOffer::None ? AttemptStatus::Playing
                                                                     : AttemptStatus::NoMoreMoves);
}

// Every fixture: a pair (1,0,20)/(0,4,20) over a stone wall; bears at (0,0,0) pinned
// between walls... the bear stays, so the goal is never met by this turn.
#define WALLED_BEAR "[0,0,0,5,0,0],[0,2,0,2,0,0],[0,4,0,5,0,0],[1,0,20,1,1,0],[0,4,20,1,1,0],[0,0,20,5,0,0]"
INSTANTIATE_TEST_SUITE_P(
    Cases, NoMoveOfferTest,
    ::testing::Values(
        OfferCase{"OneFreeTileGetsTheBomb", "[" WALLED_BEAR ",[0,8,8,1,3,0]]", NoMoveOffer::Bomb},
        // A lone free item tile is still "no more moves": the test counts free tiles first.
        OfferCase{"LoneItemTileGetsTheBomb", "[" WALLED_BEAR ",[0,8,8,11,0,0]]", NoMoveOffer::Bomb},
        OfferCase{"TwoToSixWithoutPairGetTheBomb",
                  "[" WALLED_BEAR ",[0,8,8,1,3,0],[0,12,8,1,4,0],[0,16,8,1,5,0],[0,20,8,1,6,0]]",
                  NoMoveOffer::Bomb},
        OfferCase{"SevenWithoutPairGetTheShuffle",
                  "[" WALLED_BEAR
                  ",[0,8,8,1,3,0],[0,12,8,1,4,0],[0,16,8,1,5,0],[0,20,8,1,6,0],[0,8,12,1,7,0],[0,12,12,1,8,0],"
                  "[0,16,12,1,9,0]]",
                  NoMoveOffer::Shuffle},
        OfferCase{"AFreeItemTileIsAMove", "[" WALLED_BEAR ",[0,8,8,1,3,0],[0,12,8,10,0,0]]", NoMoveOffer::None},
        OfferCase{"AFreePairIsAMove", "[" WALLED_BEAR ",[0,8,8,1,3,0],[0,12,8,1,3,0]]", NoMoveOffer::None}),
    [](const auto& param) { return std::string(param.param.name); });

// --- Item tiles -----------------------------------------------------------------------

TEST(ItemTileTest, BombTileTakesTheTwoHighestPairs) {
    // Pairs of values 1 (layers 0 and 1, covered), 2 (layer 2) and 3 (layer 0); bomb free.
    LevelAttempt attempt = AttemptFrom(
        "[[0,0,0,1,1,0],[1,0,0,1,1,0],[2,0,0,1,2,0],[0,6,0,1,2,0],[0,10,0,1,3,0],[0,14,0,1,3,0],[0,18,0,9,0,0]]");
    const TurnResult turn = attempt.Play(Move::ItemTile(Id(0, 18, 0)));
    ASSERT_TRUE(turn.accepted);
    EXPECT_EQ(turn.item.type, TileType::bomb);
    ASSERT_EQ(turn.matches.size(), 2u);
    // Value 2's pair starts on layer 2, value 1's on layer 1: those go, value 3 stays.
    EXPECT_EQ(turn.matches[0].tile1->value, 2);
    EXPECT_EQ(turn.matches[1].tile1->value, 1);
    EXPECT_TRUE(attempt.board().HasTile(Id(0, 10, 0)));
    EXPECT_EQ(attempt.board().TileCount(), 2u);
    EXPECT_EQ(attempt.counters().totalNormalAndWrappedTiles, 2);
    EXPECT_EQ(attempt.status(), AttemptStatus::Playing);
}

TEST(ItemTileTest, ItemTileAloneWinsALevelWithoutGoals) {
    // Only a hint tile and a time limit: the goal list is just timeLimit.
    LevelAttempt attempt = AttemptFrom("[[0,0,0,11,0,0]]", 60);
    ASSERT_EQ(attempt.goals(), std::vector<GameCondition>{GameCondition::timeLimit});
    const TurnResult turn = attempt.Play(Move::ItemTile(Id(0, 0, 0)));
    EXPECT_TRUE(turn.accepted);
    EXPECT_EQ(turn.item.type, TileType::hint);
    EXPECT_TRUE(turn.endTurn.won);
}

TEST(ItemTileTest, CoveredItemTileCannotBeTouched) {
    LevelAttempt attempt = AttemptFrom("[[0,0,0,12,0,0],[1,0,0,1,4,0],[0,4,0,1,4,0]]");
    EXPECT_FALSE(attempt.Play(Move::ItemTile(Id(0, 0, 0))).accepted);
    EXPECT_TRUE(attempt.board().HasTile(Id(0, 0, 0)));
}

// --- Wraps and the moves list --------------------------------------------------------

TEST(WrapTest, WrapsAreRefreshedAtTheEndOfTheTurn) {
    // A wrapped tile (preset value 50) with a pair beside it on the left.
    LevelAttempt attempt = AttemptFrom("[[0,2,0,1,50,1],[0,0,0,1,7,0],[0,8,0,1,7,0],[0,12,0,1,50,0]]");
    ASSERT_EQ(attempt.refreshWrappedTiles().size(), 1u);
    EXPECT_FALSE(attempt.refreshWrappedTiles()[0].openLeft);
    EXPECT_FALSE(attempt.CanMatch(Id(0, 2, 0), Id(0, 12, 0)));
    const TurnResult turn = attempt.Play(Move::Pair(Id(0, 0, 0), Id(0, 8, 0)));
    ASSERT_EQ(turn.endTurn.wraps.size(), 1u);
    EXPECT_TRUE(turn.endTurn.wraps[0].openLeft);
    EXPECT_TRUE(attempt.CanMatch(Id(0, 2, 0), Id(0, 12, 0)));
}

TEST(MovesTest, AvailableMovesListsItemTilesThenPairs) {
    LevelAttempt attempt = AttemptFrom("[[0,0,0,1,5,0],[0,4,0,1,5,0],[0,8,0,6,1,0],[0,12,0,6,2,0],[0,16,0,10,0,0]]",
                                       60);
    EXPECT_EQ(attempt.AvailableMoves(),
              (std::vector<Move>{Move::ItemTile(Id(0, 16, 0)), Move::Pair(Id(0, 0, 0), Id(0, 4, 0)),
                                 Move::Pair(Id(0, 8, 0), Id(0, 12, 0))}));
    EXPECT_EQ(MovesToJson(attempt.AvailableMoves()), "[[1600],[0,400],[800,1200]]");
}

}  // namespace
}  // namespace Mahjong::Gameplay

// --- Score rules shared by the scene, the win popup and the tools ------------------------

namespace Mahjong::Gameplay::Testing {

TEST(ScoreRulesTest, AWonBoardScoresTwentyFiveForEveryTileButStones) {
    // A bear freed by the first pair wins; left: a stone and a pair, two that are not
    // stones.
    LevelAttempt attempt =
        AttemptFrom("[[0,0,0,2,0,0],[1,0,0,1,5,0],[0,6,0,1,5,0],[0,10,0,5,0,0],[0,14,0,1,9,0],[0,18,0,1,9,0]]");
    ASSERT_EQ(attempt.goals(), std::vector<GameCondition>{GameCondition::rescueBear});
    EXPECT_EQ(attempt.EndGameBonus(), 25 * 5);  // everything but the stone, before the turn
    const TurnResult turn = attempt.Play(Move::Pair(Id(1, 0, 0), Id(0, 6, 0)));
    ASSERT_TRUE(turn.endTurn.won);
    EXPECT_EQ(turn.endTurn.bonusScore, BearAndHoneyBonus(1, 0));
    EXPECT_EQ(attempt.EndGameBonus(), 25 * 2);
    EXPECT_EQ(BearAndHoneyBonus(2, 3), 125);
}

TEST(ScoreRulesTest, StarThresholdsAreTheSmallestScoresThatEarnEachStar) {
    struct Case {
        float maxScore;
        std::array<int, 3> thresholds;
    };
    for (const Case& c : {Case{200, {100, 150, 200}}, Case{70, {35, 53, 70}}, Case{230, {115, 173, 230}},
                          Case{1, {1, 1, 1}}, Case{0, {0, 0, 0}}}) {
        const auto at = StarThresholds(c.maxScore);
        EXPECT_EQ(at, c.thresholds) << c.maxScore;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(CalculateStars(at[i], c.maxScore), i + 1) << c.maxScore;
            if (at[i] > 0) {
                EXPECT_LT(CalculateStars(at[i] - 1, c.maxScore), i + 1) << c.maxScore;
            }
        }
    }
    Data::LevelData data;
    data.countBears = 2;
    data.countCloth = 1;
    data.countGold = 2;
    data.countNormal = 10;
    EXPECT_FLOAT_EQ(MaxScoreOf(data, 9), 2 * (25 * 5 + 5 * 10));
    EXPECT_FLOAT_EQ(MaxScoreOf(data, 1), 70.f);
}

}  // namespace Mahjong::Gameplay::Testing
