// Dealing values at level start, re-dealing them for the shuffle, and the editor's item
// tile operations.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "BoardFixtures.h"
#include "board/BoardData.h"
#include "utils/RandomUtils.h"

using namespace Mahjong::Gameplay::Data;
using namespace BoardFixtures;
using com::tarnwick::utils::SeedAllGenerators;

namespace {

// 144 tiles on five layers: 12x6, 10x4, 8x2, 6x2 (half a tile to the left) and 2x2
// (half a tile down).
BoardData Pyramid() {
    // Size of a layer in tiles, and the cell of its first tile. A tile is two cells wide and high,
    // hence the steps of 2 below.
    struct Layer {
        int cols, rows, x0, y0;
    };
    // The layers hold 72 + 40 + 16 + 12 + 4 = 144 tiles. An odd start cell is what shifts a layer
    // by half a tile against the one below.
    const Layer layers[] = {{12, 6, 0, 0}, {10, 4, 2, 2}, {8, 2, 4, 4}, {6, 2, 5, 4}, {2, 2, 10, 5}};
    BoardData board;
    for (int l = 0; l < 5; ++l) {
        const Layer& s = layers[l];
        for (int c = 0; c < s.cols; ++c) {
            for (int r = 0; r < s.rows; ++r)
                EXPECT_TRUE(board.AddTile(l, s.x0 + 2 * c, s.y0 + 2 * r, TileType::normal, 0));
        }
    }
    EXPECT_EQ(board.TileCount(), 144u);
    return board;
}

// Counts exact values. Where different values may match each other, the tests group by getValueKey
// instead.
std::map<int, int> CountValues(const BoardData& board) {
    std::map<int, int> counts;
    for (const auto& t : board.tilesList()) ++counts[t->value];
    return counts;
}

}  // namespace

TEST(Deal, TwoFreeTilesGetOneOrdinaryValue) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SeedAllGenerators(seed);
        // The two tiles touch, yet each has its outer side open, so both are free and form the
        // only pair.
        BoardData board = MakeBoard({N(0, 4, 6), N(0, 6, 6)});
        board.AssignValuesToTiles(3, false);
        const auto values = Values(board);
        ASSERT_EQ(values.size(), 2u);
        EXPECT_EQ(values[0], values[1]);
        EXPECT_GE(values[0], 1);
        EXPECT_LE(values[0], 37);
        // An ID is layer * 10000 + x * 100 + y, so the tile at (4, 6) on layer 0 is 406. The IDs
        // are sorted since the deal may leave the list in another order.
        EXPECT_EQ(Sorted(Ids(board.tilesList())), (std::vector<int>{406, 606})) << "the same tiles come back";
    }
}

TEST(Deal, EarlyLevelsDealOnlyOrdinarySymbols) {
    for (int level = 1; level <= 6; ++level) {
        SeedAllGenerators(static_cast<std::uint64_t>(level));
        BoardData board = Pyramid();
        board.AssignValuesToTiles(level, false);
        for (const auto& t : board.tilesList()) {
            EXPECT_GE(t->value, 1) << level;
            EXPECT_LE(t->value, 37) << level;
        }
    }
}

TEST(Deal, FortyPairsCycleThroughAllThirtySevenSymbols) {
    // Six rows of twelve on layer 0, their ends covered by six tiles on layer 1, two of
    // those covered on layer 2: 80 tiles. The first batch is the six tiles on top, so the
    // first three pairs are dealt there; pairs 38 to 40 repeat them.
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        SeedAllGenerators(seed);
        BoardData board;
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 12; ++c) ASSERT_TRUE(board.AddTile(0, 2 * c, 2 * r, TileType::normal, 0));
        }
        // Columns 0 and 22 are the two ends of the rows. A tile at y = 1 spans cells 1 and 2 and
        // so covers the ends of the rows at y = 0 and y = 2; with 5 and 9 all six rows are closed.
        for (int x : {0, 22}) {
            for (int y : {1, 5, 9}) ASSERT_TRUE(board.AddTile(1, x, y, TileType::normal, 0));
            ASSERT_TRUE(board.AddTile(2, x, 1, TileType::normal, 0));
        }
        ASSERT_EQ(board.TileCount(), 80u);
        const std::vector<int> firstBatch = {20001, 22201, 10005, 10009, 12205, 12209};
        // Free at the start are the two tiles on layer 2 and the four on layer 1 that they leave
        // uncovered. Adding or moving a tile above would change this batch and with it the symbols
        // expected to repeat.
        for (int id : firstBatch) ASSERT_TRUE(board.checkTileIsFreeLite(id));
        ASSERT_EQ(board.getFreeTiles(false).size(), firstBatch.size());

        board.AssignValuesToTiles(1, false);
        const auto counts = CountValues(board);
        ASSERT_EQ(counts.size(), 37u) << "all 37 symbols";
        std::set<int> repeated;
        for (const auto& [value, count] : counts) {
            EXPECT_GE(value, 1);
            EXPECT_LE(value, 37);
            // 80 tiles make 40 pairs: 34 symbols dealt once give 68 tiles, and 3 dealt twice give
            // the other 12.
            ASSERT_TRUE(count == 2 || count == 4) << value;
            if (count == 4) repeated.insert(value);
        }
        std::set<int> onTop;
        for (int id : firstBatch) onTop.insert(board.GetTile(id)->value);
        EXPECT_EQ(repeated, onTop) << "the symbols of the first three pairs come round again";
    }
}

TEST(Deal, EveryValueGroupIsEvenOnAPyramid) {
    // Levels 28 and 29 stand on either side of the first level that may deal bees.
    for (int level : {7, 20, 28, 29, 120}) {
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            SeedAllGenerators(seed);
            BoardData board = Pyramid();
            board.AssignValuesToTiles(level, false);
            std::map<int, int> keys;
            for (const auto& t : board.tilesList()) {
                EXPECT_GE(t->value, 1);
                EXPECT_LE(t->value, 46);
                if (level <= 28) {
                    EXPECT_NE(t->value, BoardData::BEE_TILE_VALUE);
                }
                // Evenness is asked of the key, not the value, so two different values that share
                // a key count as a pair.
                ++keys[BoardData::getValueKey(t->value)];
            }
            for (const auto& [key, count] : keys) EXPECT_EQ(count % 2, 0) << "key " << key << " level " << level;
        }
    }
}

TEST(Deal, SpecialValuesAppearOnLaterLevels) {
    // Totals over all 60 deals: a single deal need not contain a special value, so only the sums
    // are checked.
    int seasonsOrFlowers = 0, bees = 0, beesBefore29 = 0;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        for (int level : {20, 40}) {
            SeedAllGenerators(seed);
            BoardData board = Pyramid();
            board.AssignValuesToTiles(level, false);
            for (const auto& t : board.tilesList()) {
                if (t->value >= 38 && t->value <= 45) ++seasonsOrFlowers;
                // Picks the counter by level, so a bee dealt at level 20 lands in beesBefore29,
                // which must stay 0.
                if (t->value == 46) (level >= 29 ? bees : beesBefore29)++;
            }
        }
    }
    EXPECT_GT(seasonsOrFlowers, 0);
    EXPECT_GT(bees, 0);
    EXPECT_EQ(beesBefore29, 0);
}

TEST(Deal, SameSeedSameDeal) {
    auto deal = [](std::uint64_t seed) {
        SeedAllGenerators(seed);
        BoardData board = Pyramid();
        board.AssignValuesToTiles(50, false);
        return board.ToRawData();
    };
    // The raw records are compared, so the deal must repeat tile by tile and not merely in its
    // counts.
    EXPECT_EQ(deal(5), deal(5));
    EXPECT_NE(deal(5), deal(6));
}

TEST(Deal, PresetValuesOtherKindsAndWalledTilesKeepTheirValues) {
    SeedAllGenerators(3);
    // A preset 12, a golden tile of value 7, a bear, a normal tile under a wall, two
    // normal tiles to deal.
    BoardData board = MakeBoard({N(0, 0, 0, 12), {0, 4, 0, 6, 7, 0}, {0, 8, 0, 2, 0, 0}, N(0, 12, 0),
                                 {1, 12, 0, 5, 0, 0}, N(0, 0, 10), N(0, 4, 10)});
    board.AssignValuesToTiles(10, false);
    EXPECT_EQ(board.TileCount(), 7u);
    EXPECT_EQ(board.GetTile(0)->value, 12);
    EXPECT_EQ(board.GetTile(400)->value, 7);
    EXPECT_EQ(board.GetTile(800)->value, 0);
    EXPECT_EQ(board.GetTile(1200)->value, 0) << "under a wall: never free, never dealt";
    // These are the tiles at (0, 10) and (4, 10), the only two left to deal. They are asked to
    // match rather than be equal, because level 10 lies beyond the levels held to ordinary symbols
    // above.
    EXPECT_TRUE(BoardData::isMatchedPair(*board.GetTile(10), *board.GetTile(410)));
    // Rules out that the two were simply left at 0, the value of a tile not yet dealt.
    EXPECT_NE(board.GetTile(10)->value, 0);
    // Every tile is back in the index.
    EXPECT_EQ(board.occupiedCells().Size(), 7u * 4u);
}

TEST(Deal, ALoneTileIsDealtToo) {
    SeedAllGenerators(9);
    // Three free tiles make one pair and one left over, which must not stay at 0.
    BoardData board = MakeBoard({N(0, 0, 0), N(0, 4, 0), N(0, 8, 0)});
    board.AssignValuesToTiles(2, false);
    for (const auto& t : board.tilesList()) EXPECT_NE(t->value, 0);
    EXPECT_EQ(board.TileCount(), 3u);
}

TEST(Reshuffle, KeepsTheValuesAsACollection) {
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        SeedAllGenerators(seed);
        BoardData board = Pyramid();
        board.AssignValuesToTiles(40, false);
        // Taken before the shuffle: the values may change places, but how often each occurs may
        // not change.
        const auto before = CountValues(board);
        board.ReassignValuesToTiles();
        EXPECT_EQ(CountValues(board), before);
        EXPECT_EQ(board.TileCount(), 144u);
        // Each tile fills four cells of the index, so a tile lost or left half registered shows up
        // here.
        EXPECT_EQ(board.occupiedCells().Size(), 144u * 4u);
    }
}

TEST(Reshuffle, PairsComeOffTheTopWithTheSmallestValues) {
    // Two stacks of three: the peel takes the two tops, then the middles, then the
    // bottoms, so the sorted values 3, 3, 7, 7, 38, 41 go out in that order.
    BoardData board = MakeBoard({N(0, 0, 0, 3), N(1, 0, 0, 41), N(2, 0, 0, 7),
                                 N(0, 10, 0, 7), N(1, 10, 0, 38), N(2, 10, 0, 3)});
    SeedAllGenerators(1);
    board.ShuffleEnsureWin();
    EXPECT_EQ(board.GetTile(20000)->value, 3);
    EXPECT_EQ(board.GetTile(21000)->value, 3);
    EXPECT_EQ(board.GetTile(10000)->value, 7);
    EXPECT_EQ(board.GetTile(11000)->value, 7);
    // 38 and 41 are different values, so which bottom tile gets which is left open; the equal
    // pairs above need no such allowance.
    EXPECT_EQ(Sorted({board.GetTile(0)->value, board.GetTile(1000)->value}), (std::vector<int>{38, 41}));
}

TEST(Reshuffle, OddBatchTakesTilesBesideBlockedOnesFirstFromTheBack) {
    // P alone; R S T in a row, S blocked between them. The first batch (P, R, T) is odd:
    // T then R (beside S, walked from the back), then P; then S.
    BoardData board = MakeBoard({N(0, 10, 10, 1), N(0, 0, 0, 2), N(0, 2, 0, 3), N(0, 4, 0, 4)});
    // No generator is seeded here although exact slots are expected, so the order of the peel must
    // not rest on chance.
    board.ReassignValuesToTiles();
    // The values are handed out in ascending order along the peel, so T, which held 4, now gets
    // the 1.
    EXPECT_EQ(board.GetTile(400)->value, 1);    // T
    EXPECT_EQ(board.GetTile(0)->value, 2);      // R
    EXPECT_EQ(board.GetTile(1010)->value, 3);   // P
    EXPECT_EQ(board.GetTile(200)->value, 4);    // S
}

TEST(Reshuffle, AnOddCountEndsWithALoneTileKeepingItsSlot) {
    BoardData board = MakeBoard({N(0, 0, 0, 5), N(0, 4, 0, 9), N(0, 8, 0, 2)});
    board.ReassignValuesToTiles();
    // Values reads the tiles in list order, so this checks their places too: 2 and 5 go to the
    // pair, 9 to the tile left over.
    EXPECT_EQ(Values(board), (std::vector<int>{2, 5, 9}));
    EXPECT_EQ(board.TileCount(), 3u);
}

TEST(Reshuffle, OtherKindsComeBackUntouched) {
    // The golden tile lies under a normal one, and the two normal tiles share the value 8, so the
    // shuffle has just one pair to deal.
    BoardData board = MakeBoard({{0, 0, 0, 6, 4, 0}, N(1, 0, 0, 8), N(0, 4, 0, 8), {0, 8, 0, 9, 0, 0}});
    board.ReassignValuesToTiles();
    EXPECT_EQ(board.GetTile(0)->value, 4);
    EXPECT_EQ(board.GetTile(0)->type, TileType::gold);
    EXPECT_EQ(board.GetTile(800)->type, TileType::bomb);
    EXPECT_EQ(board.TileCount(), 4u);
}

TEST(ItemTiles, SetItemTileTurnsRandomNormalTilesIntoItems) {
    struct Case {
        TileType type;
        int amount;
        int expectedItems;
    };
    // An amount above the three normal tiles is cut to 3, zero or less changes nothing, and gold
    // and normal are refused because they are not item types.
    const Case cases[] = {
        {TileType::bomb, 5, 3}, {TileType::time, 2, 2}, {TileType::star, 0, 0},
        {TileType::hint, -1, 0}, {TileType::gold, 2, 0}, {TileType::normal, 3, 0},
    };
    for (const auto& c : cases) {
        BoardData board = MakeBoard({N(0, 0, 0, 4), N(0, 4, 0, 4), N(0, 8, 0, 9), {0, 12, 0, 6, 2, 0}});
        board.SetItemTile(c.type, c.amount);
        int items = 0;
        for (const auto& t : board.tilesList()) {
            // Without the IsItemTileType test the fixture's own golden tile would count as an item
            // in the gold case, and its three normal tiles in the normal case.
            if (t->type == c.type && IsItemTileType(c.type)) {
                ++items;
                // The tiles held 4, 4 and 9 before; turning into an item drops the value.
                EXPECT_EQ(t->value, 0);
            }
        }
        EXPECT_EQ(items, c.expectedItems) << TileTypeName(c.type) << " " << c.amount;
        EXPECT_EQ(board.GetTile(1200)->type, TileType::gold);
    }
}

TEST(ItemTiles, ClearItemTileAndWrapped) {
    BoardData board = MakeBoard({{0, 0, 0, 6, 60, 2}, {0, 4, 0, 9, 70, 1}, {0, 8, 0, 1, 80, 1}, {0, 12, 0, 12, 3, 0}});
    board.clearItemTileAndWrapped();
    const auto& t = board.tilesList();
    EXPECT_EQ(t[0]->type, TileType::gold);
    EXPECT_EQ(t[1]->type, TileType::normal);
    // Turning an item back into a normal tile keeps its value, here 70, unlike SetItemTile, which
    // clears it.
    EXPECT_EQ(t[1]->value, 70);
    EXPECT_EQ(t[3]->type, TileType::normal);
    // The wrapping goes from the golden tile as well, even though its type stays.
    for (const auto& tile : t) EXPECT_EQ(tile->wrappedType, WrappedType::None);
}

TEST(Deal, RandomNormalTileValuesAreAnOrderOfTheThirtySevenSymbols) {
    using com::tarnwick::utils::RandomUtils;
    SeedAllGenerators(4);
    const auto all = RandomUtils::getRandomNormalTileValue(37);
    std::vector<int> expected(37);
    for (int i = 0; i < 37; ++i) expected[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_EQ(Sorted(all), expected);
    EXPECT_NE(all, expected) << "shuffled";
    // Seeding again restarts the same order, so a smaller request must return the front of the
    // full one.
    SeedAllGenerators(4);
    EXPECT_EQ(RandomUtils::getRandomNormalTileValue(5), std::vector<int>(all.begin(), all.begin() + 5));
    // More than 37 is cut to 37, since no symbol is given twice; zero or less gives an empty list.
    EXPECT_EQ(RandomUtils::getRandomNormalTileValue(99).size(), 37u);
    EXPECT_TRUE(RandomUtils::getRandomNormalTileValue(0).empty());
    EXPECT_TRUE(RandomUtils::getRandomNormalTileValue(-3).empty());
}
