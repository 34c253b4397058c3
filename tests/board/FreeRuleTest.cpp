// The free rule: which tiles are free, which tiles checkTileIsFree reports around a tile
// and in what order, and the open sides used to draw wraps.

#include <gtest/gtest.h>

#include "BoardFixtures.h"
#include "board/BoardData.h"

using namespace Mahjong::Gameplay::Data;
using namespace BoardFixtures;

namespace {

// tile is the ID asked about, and free is the expected answer. A free tile may still have collided
// entries, such as a single neighbour on one side.
struct FreeCase {
    const char* name;
    std::vector<RawTileRecord> records;
    int tile;
    bool free;
    std::vector<int> collided;  // exactly as checkTileIsFree appends them
};

// Wrap a normal tile record: values of 47 and up keep the wrap element.
RawTileRecord W(int l, int x, int y, int wrap) { return {l, x, y, 1, 50, wrap}; }

// A normal tile needs no cover and one open side, left or right. One side neighbour already blocks
// a wrapped tile, and contact on the top edge blocks a double-wrapped one. In the footprint order
// case, cell (4, 6) meets only 20406, cell (4, 7) adds 10307 and cell (5, 6) adds 10505, so the
// layer 2 tile is listed first.
const FreeCase kFreeCases[] = {
    {"lone tile", {N(0, 4, 6)}, 406, true, {}},
    {"neighbours on both sides", {N(0, 2, 6), N(0, 4, 6), N(0, 6, 6)}, 406, false, {206, 606}},
    {"neighbour on the left only", {N(0, 2, 6), N(0, 4, 6)}, 406, true, {206}},
    {"half-offset neighbours touch one row each", {N(0, 2, 5), N(0, 4, 6), N(0, 6, 7)}, 406, false, {205, 607}},
    {"corner contact does not matter", {N(0, 2, 4), N(0, 4, 6), N(0, 6, 8), N(0, 6, 4)}, 406, true, {}},
    {"half a tile lower on the next layer covers it", {N(0, 4, 6), N(1, 4, 7)}, 406, false, {10407}},
    {"a tile on a lower layer never matters", {N(0, 4, 6), N(1, 4, 6)}, 10406, true, {}},
    {"layer 7 covers layer 3 across empty layers", {N(3, 4, 6), N(7, 5, 5)}, 30406, false, {70505}},
    {"layer 9 is never covered", {N(9, 4, 6), N(10, 4, 6)}, 90406, true, {}},
    {"column 0 with a right neighbour", {N(0, 0, 6), N(0, 2, 6)}, 6, true, {206}},
    {"column 22 with a left neighbour", {N(0, 20, 6), N(0, 22, 6)}, 2206, true, {2006}},
    {"wrapped with a left neighbour", {N(0, 2, 6), W(0, 4, 6, 1)}, 406, false, {206}},
    {"wrapped alone", {W(0, 4, 6, 1)}, 406, true, {}},
    {"double-wrapped touched on the top edge", {W(0, 4, 6, 2), N(0, 5, 4)}, 406, false, {504}},
    {"normal touched on the top edge", {N(0, 4, 6), N(0, 5, 4)}, 406, true, {}},
    {"double-wrapped lists left, right, above, top, bottom",
     {W(0, 4, 6, 2), N(0, 4, 8), N(0, 2, 6), N(0, 6, 7), N(1, 4, 6), N(0, 3, 4)},
     406,
     false,
     {206, 607, 10406, 304, 408}},
    {"a block is never free and lists nothing", {{0, 4, 6, 5, 0, 0}, N(0, 6, 6)}, 406, false, {}},
    {"blocks on both sides block a normal tile", {{0, 2, 6, 5, 0, 0}, N(0, 4, 6), {0, 6, 6, 5, 0, 0}}, 406, false,
     {206, 606}},
    {"right neighbour then the tile on top", {N(0, 4, 6), N(0, 6, 6), N(1, 4, 6)}, 406, false, {606, 10406}},
    // Footprint cells column by column, row by row, layer by layer upwards; each tile once.
    {"above in footprint order", {N(0, 4, 6), N(1, 5, 5), N(1, 3, 7), N(2, 4, 6)}, 406, false, {20406, 10307, 10505}},
    {"a tall neighbour is listed once", {N(0, 4, 6), {0, 0, 5, 3, 0, 0}}, 406, true, {5}},
    {"a big bear follows the rule with its size", {{0, 4, 6, 3, 0, 0}, N(0, 8, 9), N(0, 2, 4)}, 406, true, {809}},
    {"a golden tile on top covers like any tile", {N(0, 4, 6), {1, 5, 7, 6, 0, 0}}, 406, false, {10507}},
};

}  // namespace

TEST(FreeRule, CasesWithTheirCollidedTiles) {
    for (const auto& c : kFreeCases) {
        SCOPED_TRACE(c.name);
        // The records must not overlap, or the fixture reports a failure and the case runs on a
        // partly filled board.
        const BoardData board = MakeBoard(c.records);
        std::vector<int> collided;
        EXPECT_EQ(board.checkTileIsFree(c.tile, collided), c.free);
        // Vectors compare element by element, so the order of the reported tiles is part of what
        // is checked, not just the set.
        EXPECT_EQ(collided, c.collided);
        // The lite check answers without a list and must agree with the full one in each case, so
        // a change to the rule has to reach both.
        EXPECT_EQ(board.checkTileIsFreeLite(c.tile), c.free);
    }
}

// The first call adds 206 and 606 behind the 1 already there, the second adds 406 as the right
// neighbour of 206. Callers that want the list for one tile have to pass an empty vector.
TEST(FreeRule, CollidedListIsAppendedNeverCleared) {
    const BoardData board = MakeBoard({N(0, 2, 6), N(0, 4, 6), N(0, 6, 6)});
    std::vector<int> collided{1};
    board.checkTileIsFree(406, collided);
    board.checkTileIsFree(206, collided);
    EXPECT_EQ(collided, (std::vector<int>{1, 206, 606, 406}));
}

TEST(FreeRule, RemovingTheNeighbourFreesAWrappedTile) {
    // Value 50 lets the record keep its wrap; with a value below 47 the tile would be plain and
    // free from the start.
    BoardData board = MakeBoard({N(0, 2, 6), {0, 4, 6, 1, 50, 1}});
    EXPECT_FALSE(board.checkTileIsFreeLite(406));
    ASSERT_TRUE(board.RemoveTile(206));
    EXPECT_TRUE(board.checkTileIsFreeLite(406));
}

// An ID without a tile gives the same false as a blocked tile, so the result alone cannot tell the
// two apart.
TEST(FreeRule, UnknownTileIsNotFreeAndListsNothing) {
    const BoardData board = MakeBoard({N(0, 4, 6)});
    std::vector<int> collided;
    EXPECT_FALSE(board.checkTileIsFree(999, collided));
    EXPECT_TRUE(collided.empty());
    EXPECT_FALSE(board.checkTileIsFreeLite(999));
}

// True means open, and above is true when nothing covers the tile. A single touching cell closes a
// whole side: in the left and bottom case, the tile at (2, 7) meets the left edge only in row 7.
TEST(OpenSides, FlagsFollowEachSideOnItsOwnLayer) {
    struct Case {
        const char* name;
        std::vector<RawTileRecord> records;
        bool left, right, top, bottom, above;
    };
    const Case cases[] = {
        {"alone", {N(0, 4, 6)}, true, true, true, true, true},
        {"footprint partly covered above", {N(0, 4, 6), N(1, 5, 7)}, true, true, true, true, false},
        {"left and bottom", {N(0, 4, 6), N(0, 2, 7), N(0, 5, 8)}, false, true, true, false, true},
        {"right and top", {N(0, 4, 6), N(0, 6, 5), N(0, 3, 4)}, true, false, false, true, true},
        {"a lower-layer neighbour does not count", {N(1, 4, 6), N(0, 6, 6)}, true, true, true, true, true},
        {"a block gets flags too", {{0, 4, 6, 5, 0, 0}, N(0, 6, 6)}, true, false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BoardData board = MakeBoard(c.records);
        // The tile under test is the first record of each case, so new cases must list it first.
        const int id = board.tilesList()[0]->ID;
        // Starting at false means that a true flag can only come from the call.
        bool left = false, right = false, top = false, bottom = false, above = false;
        // The call also returns true for a covered tile and for a block, so its result does not
        // say whether the tile is free.
        ASSERT_TRUE(board.checkOpenSideOfTile(id, left, right, top, bottom, above));
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(bottom, c.bottom);
        EXPECT_EQ(above, c.above);
    }
}

TEST(FreeLists, FreeAndBlockedInBoardOrderWithTheNormalOnlyFlag) {
    // A row: bear, wrapped normal, normal, gold (with a normal on top), normal; a lone block.
    const BoardData board = MakeBoard({{0, 0, 0, 2, 0, 0},
                                       {0, 2, 0, 1, 50, 1},
                                       N(0, 4, 0),
                                       {0, 6, 0, 6, 0, 0},
                                       N(0, 8, 0),
                                       N(1, 6, 0),
                                       {0, 0, 10, 5, 0, 0}});
    // Tile 800 has gold on its left but nothing on its right, so it is free; tile 600 is covered
    // by 10600. The free and blocked lists together hold each of the seven tiles once, 3 + 4.
    EXPECT_EQ(Ids(board.getFreeTiles(false)), (std::vector<int>{0, 800, 10600}));
    EXPECT_EQ(Ids(board.getUnFreedTile(false)), (std::vector<int>{200, 400, 600, 10}));
    EXPECT_EQ(Ids(board.getFreeTiles(true)), (std::vector<int>{800, 10600}));
    // The flag drops the gold tile and the block but keeps 200, because a wrapped normal tile is
    // still of the normal kind.
    EXPECT_EQ(Ids(board.getUnFreedTile(true)), (std::vector<int>{200, 400}));
    EXPECT_EQ(board.getFreeTilesIDs(false), (std::vector<int>{0, 800, 10600}));
    EXPECT_EQ(Ids(board.getWrappedTiles()), (std::vector<int>{200}));
}
