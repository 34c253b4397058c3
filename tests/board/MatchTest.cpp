// Matching pairs, value keys, the pair list of the bomb and the boosters, and the hint's
// random group of free matching tiles.

#include <gtest/gtest.h>

#include <set>

#include "BoardFixtures.h"
#include "board/BoardData.h"
#include "utils/RandomUtils.h"

using namespace Mahjong::Gameplay::Data;
using namespace BoardFixtures;
using com::tarnwick::utils::SeedAllGenerators;

// Types must agree before values count. Normal tiles match inside the season range 38 to 41 or the
// flower range 42 to 45, and otherwise by equal value, while two gold tiles match even as 3 and 7.
TEST(Matching, PairRuleTable) {
    struct Case {
        TileType type1;
        int value1;
        TileType type2;
        int value2;
        bool match;
    };
    const Case cases[] = {
        {TileType::normal, 39, TileType::normal, 41, true},   // seasons
        {TileType::normal, 41, TileType::normal, 42, false},  // season and flower
        {TileType::normal, 42, TileType::normal, 45, true},   // flowers
        {TileType::normal, 46, TileType::normal, 46, true},   // bees
        {TileType::normal, 46, TileType::normal, 45, false},
        {TileType::normal, 5, TileType::normal, 5, true},
        {TileType::normal, 5, TileType::normal, 6, false},
        {TileType::normal, 0, TileType::normal, 0, true},     // undealt
        {TileType::normal, 50, TileType::normal, 50, true},   // preset
        {TileType::normal, 47, TileType::normal, 48, false},
        {TileType::gold, 3, TileType::gold, 7, true},
        {TileType::gold, 5, TileType::normal, 5, false},
        {TileType::normal, 39, TileType::cloth, 39, false},
        {TileType::cloth, 39, TileType::cloth, 40, false},    // seasons group only normal tiles
        {TileType::cloth, 4, TileType::cloth, 4, true},
        {TileType::bomb, 0, TileType::bomb, 0, true},
    };
    for (const auto& c : cases) {
        const TileData a(0, 0, 0, c.type1, c.value1);
        const TileData b(0, 2, 0, c.type2, c.value2);
        EXPECT_EQ(BoardData::isMatchedPair(a, b), c.match) << c.value1 << " vs " << c.value2;
        EXPECT_EQ(BoardData::isMatchedPair(b, a), c.match) << c.value2 << " vs " << c.value1;
    }
}

TEST(Matching, ValueKeysAndRanges) {
    // A key stands for a whole group: 38 to 41 fold to 38, and 42 to 45 fold to 42. The other
    // values listed come back unchanged, even -3.
    const std::pair<int, int> keys[] = {{0, 0}, {1, 1}, {37, 37}, {38, 38}, {41, 38}, {42, 42},
                                        {45, 42}, {46, 46}, {47, 47}, {-3, -3}};
    for (const auto& [value, key] : keys) EXPECT_EQ(BoardData::getValueKey(value), key) << value;
    EXPECT_FALSE(BoardData::isSeasonValue(37));
    EXPECT_TRUE(BoardData::isSeasonValue(38));
    EXPECT_TRUE(BoardData::isSeasonValue(41));
    EXPECT_FALSE(BoardData::isFlowerValue(41));
    EXPECT_TRUE(BoardData::isFlowerValue(45));
    EXPECT_FALSE(BoardData::isFlowerValue(46));
    EXPECT_TRUE(BoardData::isSeasonTile(TileData(0, 0, 0, TileType::normal, 40)));
    EXPECT_FALSE(BoardData::isSeasonTile(TileData(0, 0, 0, TileType::gold, 40)));
    EXPECT_TRUE(BoardData::isFlowerTile(TileData(0, 0, 0, TileType::normal, 43)));
    EXPECT_FALSE(BoardData::isFlowerTile(TileData(0, 0, 0, TileType::cloth, 43)));
}

TEST(MatchTiles, HighestLayersPairFirstAndAnOddTileIsLeftOut) {
    const BoardData board = MakeBoard({N(0, 4, 6, 5), N(1, 4, 6, 5), N(2, 4, 6, 5)});
    // IDs read as layer * 10000 + x * 100 + y, so 20406 is the tile on layer 2. Of three equal
    // tiles, those on layers 2 and 1 make the pair and 406 on layer 0 stays out, which keeps the
    // length of the list even.
    EXPECT_EQ(Ids(board.getMatchTiles(false)), (std::vector<int>{20406, 10406}));
}

TEST(MatchTiles, PairsOrderedByLayerOfTheirFirstTile) {
    // Groups: 7 (layers 0, 0), seasons 38/41 (layers 3, 0), 9 (layers 2, 1), gold (1, 1).
    const BoardData board = MakeBoard({N(0, 0, 0, 7), N(0, 2, 0, 7), N(3, 0, 0, 38), N(0, 4, 0, 41),
                                       N(2, 6, 0, 9), N(1, 6, 0, 9), {1, 10, 0, 6, 1, 0}, {1, 12, 0, 6, 1, 0},
                                       {0, 14, 0, 2, 7, 0}, {0, 16, 0, 1, 0, 0}});
    const auto pairs = board.getMatchTiles(false);
    // Neighbours in the list are pairs, so it reads (30000, 400), (20600, 10600), (11000, 11200),
    // (0, 200), with first tiles on layers 3, 2, 1 and 0. The season pair leads although its
    // second tile lies on layer 0. The records of types 2 and 1 have no partner and stay out,
    // though one of them has the value 7 as well.
    EXPECT_EQ(Ids(pairs), (std::vector<int>{30000, 400, 20600, 10600, 11000, 11200, 0, 200}));
    for (std::size_t i = 0; i < pairs.size(); i += 2) EXPECT_TRUE(BoardData::isMatchedPair(*pairs[i], *pairs[i + 1]));
}

// Grouping goes by value across these two types, so gold 5 and normal 5 are listed as a pair
// although isMatchedPair refuses them. A listed pair is therefore not bound to pass isMatchedPair.
TEST(MatchTiles, GoldAndNormalOfOneValueShareAGroup) {
    const BoardData board = MakeBoard({{0, 0, 0, 6, 5, 0}, N(0, 4, 0, 5)});
    EXPECT_EQ(Ids(board.getMatchTiles(false)), (std::vector<int>{0, 400}));
}

TEST(MatchTiles, RandomOrderKeepsTheSamePairs) {
    std::vector<RawTileRecord> records;
    for (int i = 0; i < 10; ++i) {
        // i / 2 + 1 gives i = 0 and i = 1 the value 1, so each of the five values has four tiles
        // over two layers, which leaves several ways to pair them.
        records.push_back(N(i % 3, 2 * i, 0, i / 2 + 1));
        records.push_back(N(i % 3, 2 * i, 4, i / 2 + 1));
    }
    const BoardData board = MakeBoard(records);
    auto pairSet = [](const std::vector<TilePtr>& list) {
        std::set<std::pair<int, int>> pairs;
        for (std::size_t i = 0; i < list.size(); i += 2) {
            // Stored with the smaller ID first, so two lists compare equal when they hold the same
            // pairs in a different order.
            pairs.emplace(std::min(list[i]->ID, list[i + 1]->ID), std::max(list[i]->ID, list[i + 1]->ID));
        }
        return pairs;
    };
    const auto ordered = board.getMatchTiles(false);
    ASSERT_EQ(ordered.size(), 20u);
    for (std::size_t i = 2; i < ordered.size(); i += 2) EXPECT_GE(ordered[i - 2]->layerIndex, ordered[i]->layerIndex);

    std::set<std::vector<int>> orders;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SeedAllGenerators(seed);
        const auto shuffled = board.getMatchTiles(true);
        EXPECT_EQ(pairSet(shuffled), pairSet(ordered));
        orders.insert(Ids(shuffled));
    }
    EXPECT_GT(orders.size(), 1u) << "the booster order must change with the seed";
}

TEST(RandomMatchFreeTiles, EmptyWhenNoKeyHasTwoFreeTiles) {
    // Value 3 stands twice at one place, on layers 0 and 1, so just the upper tile is free. 38, 42
    // and 46 have different keys with one tile each.
    const BoardData board = MakeBoard({N(0, 0, 0, 3), N(0, 4, 0, 38), N(0, 8, 0, 42), N(0, 12, 0, 46),
                                       N(1, 0, 0, 3), {0, 16, 0, 6, 9, 0}, {0, 20, 0, 6, 9, 0}});
    EXPECT_TRUE(board.GetRandomMatchFreeTiles().empty()) << "a covered tile and golden tiles are not hinted";
}

TEST(RandomMatchFreeTiles, SeasonsFormOneGroup) {
    const BoardData board = MakeBoard({N(0, 0, 0, 40), N(0, 8, 0, 38)});
    // The group is sorted by value, not by ID: 38 at x 8 (ID 800) comes before 40 at x 0 (ID 0).
    EXPECT_EQ(Ids(board.GetRandomMatchFreeTiles()), (std::vector<int>{800, 0}));
}

TEST(RandomMatchFreeTiles, ChoosesAmongTheGroupsAndReturnsThemWhole) {
    const BoardData board = MakeBoard({N(0, 0, 0, 9), N(0, 4, 0, 3), N(0, 8, 0, 9), N(0, 12, 0, 3),
                                       N(0, 16, 0, 9), N(0, 20, 0, 11), N(0, 0, 10, 44), N(0, 4, 10, 42)});
    std::set<std::vector<int>> seen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SeedAllGenerators(seed);
        const auto group = board.GetRandomMatchFreeTiles();
        ASSERT_GE(group.size(), 2u);
        for (std::size_t i = 1; i < group.size(); ++i) {
            EXPECT_LE(group[i - 1]->value, group[i]->value);
            EXPECT_TRUE(BoardData::isMatchedPair(*group[0], *group[i]));
        }
        auto values = Sorted([&] {
            std::vector<int> v;
            for (const auto& t : group) v.push_back(t->value);
            return v;
        }());
        seen.insert(values);
    }
    // 11 has a single tile and so never forms a group, the three 9s come back together rather than
    // as a pair, and 42 with 44 is the flower group.
    EXPECT_EQ(seen, (std::set<std::vector<int>>{{3, 3}, {9, 9, 9}, {42, 44}}));
}
