// The shipped levels, maps and map list: every file reads and writes back unchanged,
// passes the level checks, stays inside the grid, fits its honey tiles into the bag, and
// every special tile counts for a goal; the maps list each level's goals and hard mark in
// level order and open one after another; each rule appears first at the level whose
// tutorial teaches it. (Whether 98 of 100 deals can be won is the slower step
// scripts/make_levels.sh --check.)

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "board/LevelValidation.h"
#include "board/MapData.h"
#include "rules/LevelAttempt.h"
#include "utils/FileIO.h"
#include "utils/RandomUtils.h"

namespace {

using namespace Mahjong::Gameplay;
using namespace Mahjong::Gameplay::Data;
namespace fs = std::filesystem;

// The three sizes hang together, 10 * 60 = 600. The map tests turn a map and a position into a
// level number and look it up with at(), which throws for a level that was not read.
constexpr int kLevels = 600;
constexpr int kMaps = 10;
constexpr int kLevelsPerMap = 60;
const fs::path kData = fs::path(MAHJONG_SOURCE_DIR) / "data" / "Data";

// Reports a failed read and still returns an empty text, so the caller carries on and one bad file
// does not hide the others. The check is an EXPECT because an ASSERT returns without a value and
// so cannot stand in a function that returns one.
std::string Read(const fs::path& file) {
    std::string error;
    const auto text = Mahjong::FileIO::ReadFile(file, Mahjong::FileIO::MAX_LEVEL_FILE_BYTES, &error);
    EXPECT_TRUE(text.has_value()) << file << ": " << error;
    return text.value_or("");
}

// All levels, read once for the whole suite.
class ShippedLevels : public ::testing::Test {
protected:
    // Runs once before the suite's first test. googletest builds a new fixture object for each
    // test, so what is read here has to live in statics. The tests share it and must leave it as
    // it was read.
    static void SetUpTestSuite() {
        levels_ = new std::map<int, LevelData>();
        texts_ = new std::map<int, std::string>();
        for (int n = 1; n <= kLevels; ++n) {
            const fs::path file = kData / "LevelData" / ("level" + std::to_string(n) + ".json");
            // A missing file leaves a gap in both maps, while a file that does not parse leaves
            // one in levels_ alone. The two size checks in the first test can therefore tell the
            // two cases apart.
            if (!fs::exists(file)) continue;
            (*texts_)[n] = Read(file);
            auto level = LevelData::ParseJson((*texts_)[n], file.string());
            if (level) levels_->emplace(n, std::move(level).value());
        }
    }
    static void TearDownTestSuite() {
        delete levels_;
        delete texts_;
    }
    static std::map<int, LevelData>* levels_;
    static std::map<int, std::string>* texts_;
};
std::map<int, LevelData>* ShippedLevels::levels_ = nullptr;
std::map<int, std::string>* ShippedLevels::texts_ = nullptr;

// The callers compare this with 0 as well, so the lookup needs an entry even for a type the level
// has none of.
int Count(const LevelData& level, TileType type) { return level.parsedBoardData.CountEveryTileByType().at(type); }

TEST_F(ShippedLevels, AllSixHundredReadAndWriteBackUnchanged) {
    ASSERT_EQ(texts_->size(), static_cast<std::size_t>(kLevels)) << "level1.json to level600.json";
    ASSERT_EQ(levels_->size(), static_cast<std::size_t>(kLevels)) << "some level files do not read";
    // The comparison is of the whole text, so a change of spacing, key order or number format in
    // the writer fails here even when the data is the same.
    for (const auto& [n, level] : *levels_) EXPECT_EQ(level.ToJson2(), texts_->at(n)) << "level " << n;
}

TEST_F(ShippedLevels, PassTheChecksAndFitTheGridAndTheHoneyBag) {
    for (const auto& [n, level] : *levels_) {
        SCOPED_TRACE("level " + std::to_string(n));
        for (const auto& problem : ValidateLevel(level)) ADD_FAILURE() << problem;
        // The next line dereferences the raw list, so this has to stop the test. It ends the loop
        // over the levels too, not just the round for this one.
        ASSERT_TRUE(level.rawDataTileList.has_value());
        // Each record of the file must have become a tile of its own. A record that got lost
        // against another one shows as a board with fewer tiles than records.
        EXPECT_EQ(level.parsedBoardData.TileCount(), level.rawDataTileList->size()) << "overlapping records";
        for (const auto& t : level.parsedBoardData.tilesList()) {
            // The far edge is what counts: a tile two cells wide may start at x 22, since 22 + 2 =
            // 24, but not at 23. Layers run from 0 to 9.
            EXPECT_TRUE(t->x >= 0 && t->y >= 0 && t->x + t->width <= 24 && t->y + t->height <= 24 &&
                        t->layerIndex >= 0 && t->layerIndex <= 9)
                << "tile " << t->ID << " outside the grid";
            // Wraps live only on preset values of 47 and up, in pairs of one value.
            if (t->wrappedType != WrappedType::None) {
                EXPECT_GE(t->value, 47) << "tile " << t->ID;
            }
        }
        EXPECT_LE(level.countCloth, HONEY_BAG_JARS);
        EXPECT_EQ(Count(level, TileType::luggage), level.countCloth > 0 ? 1 : 0) << "one honey bag with honey tiles";
        // A special tile that is no goal would never leave the board.
        const auto& goals = level.gameConditions;
        // The three goal checks work in one direction only: tiles require the goal, but a goal
        // listed without its tiles is not caught here.
        if (level.countBears) {
            EXPECT_TRUE(goals.Contains(GameCondition::rescueBear));
        }
        if (level.countGold) {
            EXPECT_TRUE(goals.Contains(GameCondition::collectGold));
        }
        if (level.countCloth) {
            EXPECT_TRUE(goals.Contains(GameCondition::luggage));
        }
        // Every tenth level is hard, but none in the three levels of a tutorial (10 follows
        // the item tiles' at 8, 30 the bees' at 29): the first map has 28 instead.
        EXPECT_EQ(level.isHardLevel, n == 28 || (n >= 20 && n % 10 == 0 && n != 30));
        // Tallies the normal tiles, wrapped or not, by preset value over the whole level. Three
        // tiles of value 50 would leave 3 % 2 = 1 and fail, as one of them could not be paired.
        std::map<int, int> presets;
        for (const auto& t : level.parsedBoardData.tilesList()) {
            if (t->type == TileType::normal && t->value >= 47) ++presets[t->value];
        }
        for (const auto& [value, count] : presets) EXPECT_EQ(count % 2, 0) << "preset value " << value;
    }
}

TEST_F(ShippedLevels, EveryNormalTileIsDealtAValue) {
    // A tile that can never be free keeps value 0 and would block the normal goal for good.
    for (const auto& [n, level] : *levels_) {
        // Seeding inside the loop makes each level's deal repeatable by itself, whatever was dealt
        // for the levels before it.
        com::tarnwick::utils::SeedAllGenerators(7);
        // The level is const and belongs to the whole suite, so the deal is made on a board of its
        // own.
        BoardData board = level.parsedBoardData;
        board.AssignValuesToTiles(n, false);
        for (const auto& t : board.tilesList()) {
            if (t->type == TileType::normal) {
                EXPECT_NE(t->value, 0) << "level " << n << " tile " << t->ID;
            }
        }
    }
}

// The first level of each rule, as the tutorials teach them.
TEST_F(ShippedLevels, EachRuleFirstAppearsAtItsTutorialLevel) {
    // The member has is a plain function pointer, so the lambdas in the table must capture
    // nothing. The number in first is the level where the rule is expected.
    struct Rule {
        const char* name;
        int first;
        bool (*has)(const LevelData&);
    };
    // The conditions look at levels as parsed, before a deal, so a normal tile with a value from
    // 38 to 46 has it from the level file.
    const Rule rules[] = {
        {"gummy bears", 3, [](const LevelData& l) { return l.countBears > 0; }},
        {"preset seasons and flowers", 6,
         [](const LevelData& l) {
             for (const auto& t : l.parsedBoardData.tilesList()) {
                 if (t->type == TileType::normal && t->value >= 38 && t->value <= 45) return true;
             }
             return false;
         }},
        {"bomb or hint tiles", 8,
         [](const LevelData& l) { return Count(l, TileType::bomb) + Count(l, TileType::hint) > 0; }},
        {"a time limit", 13, [](const LevelData& l) { return l.timeCondition > 0; }},
        {"time tiles", 13, [](const LevelData& l) { return Count(l, TileType::time) > 0; }},
        {"golden tiles", 23, [](const LevelData& l) { return l.countGold > 0; }},
        {"preset bees", 29,
         [](const LevelData& l) {
             for (const auto& t : l.parsedBoardData.tilesList()) {
                 if (t->type == TileType::normal && t->value == 46) return true;
             }
             return false;
         }},
        {"wrapped tiles", 32,
         [](const LevelData& l) {
             for (const auto& t : l.parsedBoardData.tilesList()) {
                 if (t->wrappedType == WrappedType::Wrapped) return true;
             }
             return false;
         }},
        {"star tiles", 35, [](const LevelData& l) { return Count(l, TileType::star) > 0; }},
        {"double-wrapped tiles", 61,
         [](const LevelData& l) {
             for (const auto& t : l.parsedBoardData.tilesList()) {
                 if (t->wrappedType == WrappedType::DoubleWrapped) return true;
             }
             return false;
         }},
        {"honey tiles", 121, [](const LevelData& l) { return l.countCloth > 0; }},
        {"stone walls", 181, [](const LevelData& l) { return Count(l, TileType::block) > 0; }},
    };
    // The map is walked in rising level order, so the first hit is the lowest level with the rule.
    // If no level has it, first stays 0 and both comparisons below fail, since the smallest
    // expected level is 3.
    for (const Rule& rule : rules) {
        int first = 0;
        for (const auto& [n, level] : *levels_) {
            if (rule.has(level)) {
                first = n;
                break;
            }
        }
        // Time tiles may start later than the time limit; everything else starts exactly.
        if (std::string(rule.name) == "time tiles") {
            EXPECT_GE(first, rule.first) << rule.name;
        } else {
            EXPECT_EQ(first, rule.first) << rule.name;
        }
        // Counts from the expected level on, not from the one found. Were time tiles to start at
        // level 15, that level would itself count as a later one. At least six are needed.
        int later = 0;
        for (const auto& [n, level] : *levels_) later += n > rule.first && rule.has(level);
        if (std::string(rule.name) != "preset seasons and flowers" && std::string(rule.name) != "preset bees") {
            EXPECT_GT(later, 5) << rule.name << " should come back after its introduction";
        }
    }
    for (const auto& [n, level] : *levels_) {
        if (Count(level, TileType::time) > 0) {
            EXPECT_GT(level.timeCondition, 0) << "time tile on untimed level " << n;
        }
    }
}

TEST_F(ShippedLevels, FirstBoardLeadsThroughAPairEveryDealMatches) {
    const LevelData& level = levels_->at(1);
    // Both checks must stop the test, because the seed loop below dereferences the list and takes
    // its entries 0 and 1.
    ASSERT_TRUE(level.tutorialTileIds.has_value());
    ASSERT_EQ(level.tutorialTileIds->size(), 2u);
    EXPECT_LE(level.parsedBoardData.TileCount(), 30u);
    for (int seed = 1; seed <= 50; ++seed) {
        // Each round deals the board anew under another seed. The pair has to be free before any
        // move and equal in value in all 50 deals, or the guided first move would fail for some
        // players.
        com::tarnwick::utils::SeedAllGenerators(static_cast<std::uint64_t>(seed));
        BoardData board = level.parsedBoardData;
        board.AssignValuesToTiles(1, false);
        const auto a = board.GetTile((*level.tutorialTileIds)[0]);
        const auto b = board.GetTile((*level.tutorialTileIds)[1]);
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(board.checkTileIsFreeLite(*a) && board.checkTileIsFreeLite(*b));
        EXPECT_EQ(a->value, b->value) << "seed " << seed;
    }
    // For the other levels a list that is absent and one that is empty are both accepted.
    for (const auto& [n, other] : *levels_) {
        if (n > 1) {
            EXPECT_TRUE(!other.tutorialTileIds || other.tutorialTileIds->empty()) << "level " << n;
        }
    }
}

TEST_F(ShippedLevels, SizesGrowAndAboutOneInTenIsHard) {
    int hard = 0;
    std::size_t largest = 0;
    for (const auto& [n, level] : *levels_) {
        hard += level.isHardLevel;
        largest = std::max(largest, level.parsedBoardData.TileCount());
    }
    // The per-level rule checked above gives 59: the 60 multiples of ten without 10 and 30, plus
    // level 28. These bounds leave room around that number.
    EXPECT_GE(hard, 50);
    EXPECT_LE(hard, 70);
    EXPECT_GE(largest, 144u);
    EXPECT_LE(levels_->at(1).parsedBoardData.TileCount(), 24u);
    // Each map's last ten levels are larger on average than its first ten.
    for (int m = 0; m < kMaps; ++m) {
        // Sums serve as averages because both sides hold ten levels. For map 1 they are levels 61
        // to 70 against 111 to 120.
        std::size_t early = 0, late = 0;
        for (int i = 1; i <= 10; ++i) {
            early += levels_->at(m * kLevelsPerMap + i).parsedBoardData.TileCount();
            late += levels_->at(m * kLevelsPerMap + 50 + i).parsedBoardData.TileCount();
        }
        EXPECT_LT(early, late) << "map " << m;
    }
}

TEST_F(ShippedLevels, MapsListEachLevelsGoalsAndHardMarkInOrder) {
    for (int m = 0; m < kMaps; ++m) {
        const fs::path file = kData / "MapData" / ("map" + std::to_string(m) + ".json");
        ASSERT_TRUE(fs::exists(file)) << file;
        const auto map = MapData::ParseJson(Read(file), file.string());
        ASSERT_TRUE(map.ok()) << map.error().Message();
        EXPECT_EQ(map->mapID, m);
        ASSERT_EQ(map->levelConditions.size(), static_cast<std::size_t>(kLevelsPerMap)) << file;
        // Filled in rising level order and compared as a whole, so the map file must list its hard
        // levels in that order without repeats. For map 0 that is 20, 28, 40, 50, 60.
        std::vector<int> hard;
        for (int i = 0; i < kLevelsPerMap; ++i) {
            const int n = m * kLevelsPerMap + i + 1;
            const LevelData& level = levels_->at(n);
            EXPECT_EQ(map->levelConditions[static_cast<std::size_t>(i)], level.gameConditions) << "level " << n;
            if (level.isHardLevel) hard.push_back(n);
        }
        EXPECT_EQ(map->hardLevels, hard) << file;
    }
    // Maps are numbered from 0, so the file after the last one would be map10.json.
    EXPECT_FALSE(fs::exists(kData / "MapData" / ("map" + std::to_string(kMaps) + ".json"))) << "no eleventh map";
}

TEST(ShippedMapList, TenNamedMapsOpeningOneAfterAnother) {
    const auto infos = MapInfos::ParseJson(Read(kData / "MapData" / "infos.json"), "infos.json");
    ASSERT_TRUE(infos.ok()) << infos.error().Message();
    ASSERT_EQ(infos->infos.size(), static_cast<std::size_t>(kMaps));
    std::set<std::string> names;
    for (std::size_t m = 0; m < infos->infos.size(); ++m) {
        const MapInfo& info = infos->infos[m];
        // A map's id must equal its position in the list, which lets the unlock level be worked
        // out from the index: map 3 opens at 3 * 60 = 180.
        EXPECT_EQ(info.id, static_cast<int>(m));
        EXPECT_FALSE(info.name.empty());
        names.insert(info.name);
        // Map m opens when a level numbered 60m or more is won.
        EXPECT_EQ(info.levelUnlock, static_cast<int>(m) * kLevelsPerMap);
        // The first entry has none before it, and m is unsigned, so m - 1 would wrap round there.
        if (m > 0) {
            EXPECT_GT(info.levelUnlock, infos->infos[m - 1].levelUnlock);
        }
    }
    // A set keeps one copy of equal names, so a repeated name makes it smaller than the number of
    // maps.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kMaps)) << "map names must differ";
}

}  // namespace
