// Tiles on the cell grid: IDs, sizes, the occupancy index, raw records and counts.

#include <gtest/gtest.h>

#include <climits>

#include "BoardFixtures.h"
#include "board/BoardData.h"

using namespace Mahjong::Gameplay::Data;
using namespace BoardFixtures;

// The key is layer * 10000 + column * 100 + row, so layer 3, column 12, row 7 gives 30000 + 1200 +
// 7 = 31207. The kind changes only the size, which is why one ID is expected for the whole table.
TEST(TileData, IdIsTheCellKeyOfTheTopLeftCellAndSizeFollowsTheKind) {
    struct Case {
        TileType type;
        int width, height;
    };
    const Case cases[] = {
        {TileType::normal, 2, 2},  {TileType::smallBear, 2, 2}, {TileType::bigBear, 4, 4},
        {TileType::bigBear2, 5, 5}, {TileType::block, 2, 2},    {TileType::gold, 2, 2},
        {TileType::cloth, 2, 2},   {TileType::luggage, 6, 4},   {TileType::bomb, 2, 2},
        {TileType::time, 2, 2},    {TileType::hint, 2, 2},      {TileType::star, 2, 2},
    };
    for (const auto& c : cases) {
        const TileData tile(3, 12, 7, c.type, 0);
        EXPECT_EQ(tile.ID, 31207) << TileTypeName(c.type);
        EXPECT_EQ(tile.width, c.width) << TileTypeName(c.type);
        EXPECT_EQ(tile.height, c.height) << TileTypeName(c.type);
        EXPECT_EQ(tile.wrappedType, WrappedType::None);
    }
}

// A 2x2 tile at (4, 6) owns columns 4 to 5 and rows 6 to 7, hence the four keys on layer 1. A
// second tile at (5, 7) would need 10507 and is refused; one layer up the same spot has key 20507,
// which is vacant.
TEST(BoardData, TileCoversItsCellsAndRefusesOverlapOnItsLayerOnly) {
    BoardData board;
    const TilePtr tile = board.AddTile(1, 4, 6, TileType::normal, 0);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->ID, 10406);
    for (int key : {10406, 10407, 10506, 10507}) EXPECT_EQ(board.occupiedCells().Find(key), tile.get()) << key;
    EXPECT_EQ(board.occupiedCells().Size(), 4u);

    EXPECT_FALSE(board.AddTile(1, 5, 7, TileType::normal, 0));
    // The refused tile also wanted three vacant cells. The unchanged sizes show that a refusal
    // claims none of them, so no half-placed tile stays in the index.
    EXPECT_EQ(board.TileCount(), 1u);
    EXPECT_EQ(board.occupiedCells().Size(), 4u);

    const TilePtr upper = board.AddTile(2, 5, 7, TileType::normal, 0);
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->ID, 20507);
    EXPECT_EQ(board.TileCount(), 2u);
}

TEST(BoardData, RemoveByAnyCoveredCellFreesAllCellsAndKeepsTheObject) {
    BoardData board;
    const TilePtr tile = board.AddTile(1, 4, 6, TileType::normal, 17);
    // (5, 7) is the lower right cell, not the one the ID comes from; the index leads from a
    // covered cell to its owner.
    const TilePtr removed = board.RemoveTile(1, 5, 7);
    ASSERT_EQ(removed, tile);
    EXPECT_EQ(removed->ID, 10406);
    EXPECT_EQ(removed->value, 17);
    EXPECT_TRUE(board.Empty());
    EXPECT_EQ(board.occupiedCells().Size(), 0u);
    EXPECT_FALSE(board.GetTileAt(1, 4, 6));
    // Once the tile is gone, removal by ID and by cell both give back null.
    EXPECT_FALSE(board.RemoveTile(10406));
    EXPECT_FALSE(board.RemoveTile(1, 4, 6));

    // The same object goes back on the board (the deal does this).
    EXPECT_EQ(board.addTile(removed), removed);
    EXPECT_EQ(board.GetTileAt(1, 5, 6), removed);
    EXPECT_FALSE(board.addTile(removed)) << "a tile already on the board overlaps itself";
}

TEST(BoardData, LuggageCoversSixColumnsAndFourRows) {
    BoardData board;
    const TilePtr bag = board.AddTile(0, 0, 0, TileType::luggage, 0);
    ASSERT_TRUE(bag);
    // The scan runs two columns and two rows past the bag, so a size that is too large fails as
    // well as one too small. Of the 48 cells visited, 24 must belong to it.
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 6; ++y) {
            EXPECT_EQ(board.GetTileAt(0, x, y) == bag, x <= 5 && y <= 3) << x << "," << y;
        }
    }
}

// A record holds layer, column, row, kind, value and wrap in that order. The limit looks at the
// value alone, also for a golden tile: 46 loses its wrap, 47 keeps it. A missing sixth element
// means no wrap, a seventh is ignored, and writing back always gives six.
TEST(TileData, RawRecordKeepsTheWrapOnlyForValuesFrom47) {
    struct Case {
        RawTileRecord record;
        int value;
        WrappedType wrap;
    };
    const Case cases[] = {
        {{0, 4, 6, 1, 0, 1}, 0, WrappedType::None},
        {{0, 4, 6, 1, 50, 1}, 50, WrappedType::Wrapped},
        {{0, 4, 6, 1, 50}, 50, WrappedType::None},
        {{0, 4, 6, 1, 46, 2}, 46, WrappedType::None},
        {{0, 4, 6, 1, 47, 2}, 47, WrappedType::DoubleWrapped},
        {{0, 4, 6, 6, 90, 1, 99}, 90, WrappedType::Wrapped},
    };
    for (const auto& c : cases) {
        // Each record sits at (4, 6) on layer 0, so a shared board would refuse the second one as
        // an overlap.
        BoardData board;
        const TilePtr tile = board.AddTile(c.record);
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->value, c.value);
        EXPECT_EQ(tile->wrappedType, c.wrap) << "value " << c.value;
        EXPECT_EQ(tile->ID, 406);
        EXPECT_EQ(tile->ToRawData().size(), 6u);
    }
    BoardData board;
    EXPECT_FALSE(board.AddTile(RawTileRecord{0, 4, 6, 1})) << "four elements are not a tile";
    EXPECT_TRUE(board.Empty());
}

TEST(BoardData, RecordsWrittenAndReadBackGiveTheSameTiles) {
    BoardData board;
    board.AddTile(0, 4, 6, TileType::normal, 12);
    // Setting the wrap on the stored tile bypasses the limit applied when a record is read, so the
    // board can hold a wrapped tile of value 3.
    board.AddTile(1, 5, 7, TileType::gold, 3)->wrappedType = WrappedType::Wrapped;
    board.AddTile(0, 10, 2, TileType::normal, 60)->wrappedType = WrappedType::DoubleWrapped;
    board.AddTile(2, 0, 0, TileType::bigBear, 0);

    const auto records = board.ToRawData();
    ASSERT_EQ(records.size(), 4u);
    // Writing keeps the wrap even for value 3. It is the reading that drops it, so this field is
    // the one that does not survive the round trip.
    EXPECT_EQ(records[1], (RawTileRecord{1, 5, 7, 6, 3, 1}));

    const BoardData back = MakeBoard(records);
    ASSERT_EQ(back.TileCount(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& a = *board.tilesList()[i];
        const auto& b = *back.tilesList()[i];
        EXPECT_EQ(a.ID, b.ID);
        EXPECT_EQ(a.value, b.value);
        EXPECT_EQ(a.type, b.type);
    }
    EXPECT_EQ(back.tilesList()[1]->wrappedType, WrappedType::None) << "value 3 drops its wrap";
    EXPECT_EQ(back.tilesList()[2]->wrappedType, WrappedType::DoubleWrapped) << "value 60 keeps it";
}

TEST(BoardData, ParseRawDataStopsAtTheFirstOverlap) {
    BoardData board;
    // The third tile needs cell 507, which the tile at (4, 6) already owns. Parsing stops there:
    // the two tiles before it stay, and the fourth is not added although its cells are vacant. A
    // caller that gets false is left with a partly filled board.
    EXPECT_FALSE(board.ParseRawData({N(0, 4, 6), N(0, 8, 6), N(0, 5, 7), N(0, 12, 6)}));
    EXPECT_EQ(Ids(board.tilesList()), (std::vector<int>{406, 806}));
}

TEST(BoardData, CountsByKind) {
    BoardData empty;
    const auto all = empty.CountEveryTileByType();
    ASSERT_EQ(all.size(), 12u);
    // Kinds must come out in the order of their numbers, 1 to 12 without a gap, and with a zero
    // count when absent. getTotalTileByType lists only the kinds that are present.
    int expectedType = 1;
    for (const auto& [type, count] : all) {
        EXPECT_EQ(static_cast<int>(type), expectedType++);
        EXPECT_EQ(count, 0);
    }
    EXPECT_TRUE(empty.getTotalTileByType().empty());

    const BoardData board = MakeBoard({{0, 0, 0, 6, 0, 0}, N(0, 2, 0), {0, 4, 0, 6, 0, 0}, {0, 6, 0, 2, 0, 0}});
    const auto every = board.CountEveryTileByType();
    EXPECT_EQ(every.at(TileType::gold), 2);
    EXPECT_EQ(every.at(TileType::normal), 1);
    EXPECT_EQ(every.at(TileType::smallBear), 1);
    EXPECT_EQ(every.at(TileType::star), 0);
    using Entry = std::pair<TileType, int>;
    // Gold is kind 6 yet comes first, so this list is not ordered by kind number. In this fixture,
    // order of appearance and falling count both give the same sequence.
    EXPECT_EQ(board.getTotalTileByType(),
              (std::vector<Entry>{{TileType::gold, 2}, {TileType::normal, 1}, {TileType::smallBear, 1}}));
    EXPECT_EQ(Ids(board.getTilesByLayer(0)), (std::vector<int>{0, 200, 400, 600}));
    EXPECT_TRUE(board.getTilesByLayer(1).empty());
}

TEST(BoardData, CopiesOwnTheirTiles) {
    BoardData board = MakeBoard({N(0, 0, 0, 5), N(0, 2, 0, 5)});
    BoardData copy = board;
    copy.tilesList()[0]->value = 9;
    copy.RemoveTile(200);
    EXPECT_EQ(board.tilesList()[0]->value, 5);
    EXPECT_EQ(board.TileCount(), 2u);
    EXPECT_TRUE(board.GetTileAt(0, 3, 1));
    // The index of the copy has to point at the copy's own tiles; pointers carried over from the
    // source would still find a tile here, but the wrong one.
    EXPECT_EQ(copy.GetTileAt(0, 1, 1), copy.tilesList()[0]);
    board = copy;
    EXPECT_EQ(board.TileCount(), 1u);
    // This compares pointers, not contents: after assignment the two boards hold equal but
    // separate tiles.
    EXPECT_NE(board.tilesList()[0], copy.tilesList()[0]);
}

// The board does not check ranges; damaged coordinates must neither crash nor corrupt
// the index.
TEST(BoardData, TilesOutsideTheGridAreStoredLikeAnyOther) {
    BoardData board;
    const RawTileRecord records[] = {
        {0, 23, 23, 1, 0, 0}, {0, -1, -1, 1, 0, 0}, {12, 3, 3, 1, 0, 0}, {-4, 90, 99, 8, 0, 0},
        {INT_MAX, INT_MAX, INT_MAX, 3, 0, 0}, {INT_MIN, INT_MIN, 5, 1, 0, 0},
    };
    for (const auto& r : records) EXPECT_TRUE(board.AddTile(r)) << r[0] << "," << r[1] << "," << r[2];
    // The terms are the footprints in record order, 56 cells in all. Reaching the full sum means
    // that no two of these tiles share a key.
    EXPECT_EQ(board.occupiedCells().Size(), 4u + 4u + 4u + 24u + 16u + 4u);
    // Each answers quickly whatever the distance between its layers (the walls of keys
    // around INT_MIN fold onto layer 0, so not every one is free).
    for (const auto& t : board.tilesList()) {
        std::vector<int> collided;
        EXPECT_EQ(board.checkTileIsFree(t->ID, collided), board.checkTileIsFreeLite(t->ID));
    }
    EXPECT_TRUE(board.checkTileIsFreeLite(2323));
    EXPECT_TRUE(board.checkTileIsFreeLite(120303));
    // The first tile starts at (23, 23), so (24, 24) is its lower right cell.
    EXPECT_EQ(board.GetTileAt(0, 24, 24), board.tilesList()[0]);
    while (!board.Empty()) ASSERT_TRUE(board.RemoveTile(board.tilesList().back()->ID));
    EXPECT_EQ(board.occupiedCells().Size(), 0u);
}

TEST(BoardData, KeysThatCollideOutsideTheGridCountAsOneCell) {
    // Column 0, row 100 has the key of column 1, row 0.
    BoardData board;
    ASSERT_TRUE(board.AddTile(0, 1, 0, TileType::normal, 0));
    // The first tile holds keys 100, 101, 200 and 201. Rows 99 and 100 of columns 0 and 1 give 99,
    // 100, 199 and 200, so two keys clash; starting at row 97 gives 97, 98, 197 and 198, which are
    // vacant.
    EXPECT_FALSE(board.AddTile(0, 0, 99, TileType::normal, 0));
    EXPECT_TRUE(board.AddTile(0, 0, 97, TileType::normal, 0));
}

TEST(BoardData, MovedFromBoardIsEmptyAndReusable) {
    BoardData board = MakeBoard({N(0, 0, 0), N(0, 2, 0)});
    BoardData moved = std::move(board);
    EXPECT_EQ(moved.TileCount(), 2u);
    EXPECT_EQ(moved.occupiedCells().Size(), 8u);
    EXPECT_TRUE(moved.GetTileAt(0, 3, 1));
    // NOLINTNEXTLINE(bugprone-use-after-move): a moved-from board must be usable again
    EXPECT_EQ(board.occupiedCells().Size(), 0u);
    // This succeeds only if the moved-from index has let go of cell (0, 0); tile 200 must be
    // unknown to it as well.
    EXPECT_TRUE(board.AddTile({0, 0, 0, 1, 0, 0}));
    EXPECT_FALSE(board.checkTileIsFreeLite(200));
}
