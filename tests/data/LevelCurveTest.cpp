// The difficulty curve of the shipped levels, read from their report (docs/levels.md): the
// report agrees with the level files and, on a sample, with the three player models
// replayed here; each map asks more than the last, for every model; hard levels are hard
// for every model and followed by an easier one; no ordinary level is out of reach and a
// slower player still wins the early maps' middle; the tutorials and the first map stay
// gentle. Also the players' clock, their one shuffle or bomb, and the choice of a time
// limit, on small boards and made-up runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "LevelMaker.h"
#include "board/LevelData.h"
#include "utils/FileIO.h"

namespace {

using Mahjong::Gameplay::Data::LevelData;
namespace fs = std::filesystem;

constexpr int kLevels = 600;
constexpr int kMaps = 10;
constexpr int kLevelsPerMap = 60;
const fs::path kRoot = fs::path(MAHJONG_SOURCE_DIR);
// The levels whose tutorials teach a rule.
const std::set<int> kTutorials = {1, 3, 5, 6, 8, 13, 23, 29, 32, 35, 61, 121, 181};

constexpr int kModels = LevelGen::PLAYER_MODELS;

struct Row {
    int level = 0, map = 0, tiles = 0, timeLimit = 0, winnable = 0;
    int casualNoClock = 0, casualWins = 0, difficultyNoClock = 0, difficulty = 0;
    bool hard = false;
    // Deals lost by each model (casual, crowded, scanner): within the limit, without the
    // clock, and within the limit when SLOW_PLAYER times as slow.
    int loss[kModels] = {}, lossNoClock[kModels] = {}, slowLoss[kModels] = {};
};

std::string ReadFile(const fs::path& file) {
    std::string error;
    const auto text = Mahjong::FileIO::ReadFile(file, Mahjong::FileIO::MAX_DATA_FILE_BYTES, &error);
    EXPECT_TRUE(text.has_value()) << file << ": " << error;
    return text.value_or("");
}

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream ss(line);
    std::string cell;
    std::getline(ss, cell, '|');  // before the first bar
    while (std::getline(ss, cell, '|')) {
        const auto a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
        cells.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
    }
    return cells;
}

// The rows of the report's level table, by level.
std::map<int, Row> ReadReport() {
    std::map<int, Row> rows;
    std::stringstream in(ReadFile(kRoot / "docs" / "levels.md"));
    std::string line;
    bool inLevels = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) inLevels = line == "## Levels";
        if (!inLevels || line.rfind("| ", 0) != 0 || line.rfind("| Level", 0) == 0) continue;
        const auto c = Cells(line);
        if (c.size() != 21) {
            ADD_FAILURE() << "a level row without 21 cells: " << line;
            continue;
        }
        Row r;
        r.level = std::stoi(c[0]);
        r.map = std::stoi(c[1]);
        r.tiles = std::stoi(c[3]);
        r.timeLimit = c[6] == "-" ? 0 : std::stoi(c[6]);
        r.winnable = std::stoi(c[7]);
        r.casualNoClock = std::stoi(c[8]);
        r.casualWins = std::stoi(c[9]);
        r.difficultyNoClock = std::stoi(c[10]);
        r.difficulty = std::stoi(c[11]);
        r.hard = c[13] == "H";
        r.loss[0] = r.difficulty;
        r.lossNoClock[0] = r.difficultyNoClock;
        r.lossNoClock[1] = std::stoi(c[14]);
        r.loss[1] = std::stoi(c[15]);
        r.lossNoClock[2] = std::stoi(c[16]);
        r.loss[2] = std::stoi(c[17]);
        for (int m = 0; m < kModels; ++m) r.slowLoss[m] = std::stoi(c[18 + static_cast<std::size_t>(m)]);
        rows[r.level] = r;
    }
    return rows;
}

double Median(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

LevelData ReadLevel(int n) {
    const fs::path file = kRoot / "data" / "Data" / "LevelData" / ("level" + std::to_string(n) + ".json");
    auto level = LevelData::ParseJson(ReadFile(file), file.string());
    EXPECT_TRUE(level.ok()) << file;
    return level.ok() ? std::move(level).value() : LevelData{};
}

class LevelCurve : public ::testing::Test {
protected:
    static void SetUpTestSuite() { rows_ = new std::map<int, Row>(ReadReport()); }
    static void TearDownTestSuite() { delete rows_; }

    static std::vector<int> MapDifficulties(int map, int model = 0) {
        std::vector<int> d;
        for (int n = map * kLevelsPerMap + 1; n <= (map + 1) * kLevelsPerMap; ++n)
            d.push_back(rows_->at(n).loss[model]);
        return d;
    }
    static std::map<int, Row>* rows_;
};
std::map<int, Row>* LevelCurve::rows_ = nullptr;

TEST_F(LevelCurve, ReportDescribesEveryShippedLevel) {
    ASSERT_EQ(rows_->size(), static_cast<std::size_t>(kLevels));
    for (const auto& [n, r] : *rows_) {
        SCOPED_TRACE("level " + std::to_string(n));
        const LevelData level = ReadLevel(n);
        EXPECT_EQ(r.map, (n - 1) / kLevelsPerMap);
        EXPECT_EQ(r.tiles, static_cast<int>(level.parsedBoardData.TileCount()));
        EXPECT_EQ(r.timeLimit, std::max(0, level.timeCondition));
        EXPECT_EQ(r.hard, level.isHardLevel);
        EXPECT_GE(r.winnable, 98);
        EXPECT_EQ(r.difficulty, 100 - r.casualWins);
        EXPECT_EQ(r.difficultyNoClock, 100 - r.casualNoClock);
        // The clock can only cost wins, and an untimed level has none to cost.
        EXPECT_LE(r.casualWins, r.casualNoClock);
        if (r.timeLimit == 0) {
            EXPECT_EQ(r.casualWins, r.casualNoClock);
        }
        for (int m = 0; m < kModels; ++m) {
            EXPECT_GE(r.loss[m], r.lossNoClock[m]) << "model " << m;
            EXPECT_GE(r.slowLoss[m], r.loss[m]) << "model " << m;
            if (r.timeLimit == 0) {
                EXPECT_EQ(r.loss[m], r.lossNoClock[m]) << "model " << m;
                EXPECT_EQ(r.slowLoss[m], r.loss[m]) << "model " << m;
            }
        }
    }
}

// The casual player replayed on levels of every kind: tutorials, breathers, hard, timed,
// untimed, first map and last.
TEST_F(LevelCurve, CasualPlayerReplayedOnASampleAgreesWithTheReport) {
    for (const int n : {1, 13, 20, 61, 95, 138, 181, 305, 421, 530, 599, 600}) {
        SCOPED_TRACE("level " + std::to_string(n));
        const LevelData level = ReadLevel(n);
        const auto runs = LevelGen::PlayCasually(n, level);
        ASSERT_EQ(runs.size(), 100u);
        EXPECT_EQ(LevelGen::CasualWins(runs, 0), rows_->at(n).casualNoClock);
        EXPECT_EQ(LevelGen::CasualWins(runs, level.timeCondition), rows_->at(n).casualWins);
        for (int m = 0; m < kModels; ++m) {
            const auto played = LevelGen::PlayAs(LevelGen::ALL_PLAYER_MODELS[m], n, level);
            const Row& r = rows_->at(n);
            EXPECT_EQ(100 - LevelGen::CasualWins(played, 0), r.lossNoClock[m]) << "model " << m;
            EXPECT_EQ(100 - LevelGen::CasualWins(played, level.timeCondition), r.loss[m]) << "model " << m;
            EXPECT_EQ(100 - LevelGen::CasualWins(played, level.timeCondition, LevelGen::SLOW_PLAYER), r.slowLoss[m])
                << "model " << m;
        }
    }
}

TEST_F(LevelCurve, EachMapAsksMoreThanTheLast) {
    std::vector<double> medians;
    for (int m = 0; m < kMaps; ++m) medians.push_back(Median(MapDifficulties(m)));
    for (int m = 1; m < kMaps; ++m) EXPECT_GT(medians[m], medians[m - 1]) << "map " << m;
    EXPECT_LE(medians.front(), 5) << "the first map is gentle";
    EXPECT_GE(medians.back(), 40) << "the last map";
    EXPECT_LE(medians.back(), 50) << "the last map";
    // Within a map the levels climb: its second half is harder than its first.
    for (int m = 1; m < kMaps; ++m) {
        const auto d = MapDifficulties(m);
        double first = 0, second = 0;
        for (int i = 0; i < kLevelsPerMap / 2; ++i) {
            first += d[i];
            second += d[i + kLevelsPerMap / 2];
        }
        EXPECT_GT(second, first) << "map " << m;
    }
}

TEST_F(LevelCurve, HardLevelsAreAmongTheHardestTenthAndABreatherFollows) {
    for (int m = 0; m < kMaps; ++m) {
        const auto d = MapDifficulties(m);
        const double median = Median(d);
        int hardCount = 0;
        for (int i = 0; i < kLevelsPerMap; ++i) {
            const int n = m * kLevelsPerMap + i + 1;
            if (!rows_->at(n).hard) continue;
            ++hardCount;
            SCOPED_TRACE("hard level " + std::to_string(n));
            const int harder = static_cast<int>(std::count_if(d.begin(), d.end(), [&](int x) { return x > d[i]; }));
            EXPECT_LT(harder, kLevelsPerMap / 10) << "difficulty " << d[i];
            EXPECT_GE(d[i], median + 15) << "map median " << median;
            if (n < kLevels) {
                EXPECT_LE(rows_->at(n + 1).difficulty, d[i] - 10) << "the level after it";
            }
        }
        EXPECT_GE(hardCount, 5) << "map " << m;
        EXPECT_LE(hardCount, 6) << "map " << m;
    }
}

TEST_F(LevelCurve, TutorialsAndTheFirstMapStayGentle) {
    for (const int t : kTutorials) {
        for (int n = t; n <= t + 2; ++n) {
            EXPECT_LE(rows_->at(n).difficulty, 10) << "level " << n << " (tutorial " << t << ")";
            EXPECT_FALSE(rows_->at(n).hard) << "level " << n << " (tutorial " << t << ")";
        }
    }
    for (int n = 1; n <= kLevelsPerMap; ++n) {
        if (!rows_->at(n).hard) {
            EXPECT_LE(rows_->at(n).difficulty, 12) << "level " << n;
        }
    }
    // After the first map every level is some task, but for a level that teaches a rule.
    for (int n = kLevelsPerMap + 1; n <= kLevels; ++n) {
        if (!kTutorials.count(n)) {
            EXPECT_GT(rows_->at(n).difficulty, 0) << "level " << n;
        }
    }
}

// The curve holds for every player model, not only for the casual player it was made by:
// the maps' medians rise but for small dips, the last map asks 40 to 75, and every hard
// level is among the hardest fifth of its map (the casual player's hardest tenth is
// checked above).
TEST_F(LevelCurve, EveryPlayerMeetsARisingCurve) {
    for (int model = 0; model < kModels; ++model) {
        SCOPED_TRACE(std::string("player ") + LevelGen::PlayerModelName(LevelGen::ALL_PLAYER_MODELS[model]));
        std::vector<double> medians;
        for (int m = 0; m < kMaps; ++m) medians.push_back(Median(MapDifficulties(m, model)));
        for (int m = 1; m < kMaps; ++m) EXPECT_GE(medians[m], medians[m - 1] - 5) << "map " << m;
        EXPECT_GE(medians.back(), 40) << "the last map";
        EXPECT_LE(medians.back(), 75) << "the last map";
        for (int m = 0; m < kMaps; ++m) {
            const auto d = MapDifficulties(m, model);
            for (int i = 0; i < kLevelsPerMap; ++i) {
                const int n = m * kLevelsPerMap + i + 1;
                if (!rows_->at(n).hard) continue;
                const int harder = static_cast<int>(std::count_if(d.begin(), d.end(), [&](int x) { return x > d[i]; }));
                EXPECT_LT(harder, kLevelsPerMap / 5) << "hard level " << n << " at " << d[i];
            }
        }
    }
}

// No ordinary level is out of reach of the casual or the crowded player, and no untimed
// level of any player.
TEST_F(LevelCurve, NoOrdinaryLevelIsOutOfReach) {
    for (const auto& [n, r] : *rows_) {
        for (int model = 0; model < kModels; ++model) {
            if (!r.hard && model != static_cast<int>(LevelGen::PlayerModel::Scanner)) {
                EXPECT_LE(r.loss[model], LevelGen::ORDINARY_MOST_LOST) << "level " << n << ", model " << model;
            }
            // An untimed level is lost only to the board: never in more than half the deals.
            if (r.timeLimit == 0) {
                EXPECT_LE(r.lossNoClock[model], LevelGen::UNTIMED_MOST_LOST) << "level " << n << ", model " << model;
            }
        }
    }
}

// The median ordinary level of the early maps: a casual player a quarter slower than the
// model's own players still wins it more often than not.
TEST_F(LevelCurve, ASlowerPlayerWinsTheEarlyMapsMedianLevel) {
    for (const int model : {static_cast<int>(LevelGen::PlayerModel::Casual)}) {
        for (int m = LevelGen::SLOW_PLAYER_MAPS_FROM; m <= LevelGen::SLOW_PLAYER_MAPS_TO; ++m) {
            std::vector<const Row*> ordinary;
            for (int n = m * kLevelsPerMap + 1; n <= (m + 1) * kLevelsPerMap; ++n) {
                if (!rows_->at(n).hard) ordinary.push_back(&rows_->at(n));
            }
            std::stable_sort(ordinary.begin(), ordinary.end(),
                             [&](const Row* a, const Row* b) { return a->loss[model] < b->loss[model]; });
            const Row& median = *ordinary[ordinary.size() / 2];
            EXPECT_LT(median.slowLoss[model], 50) << "map " << m << ", model " << model << ", level " << median.level;
        }
    }
}

// --- The casual player's clock ------------------------------------------------------

LevelData Level(const std::string& json) {
    auto level = LevelData::ParseJson(json, "fixture");
    EXPECT_TRUE(level.ok());
    return level.ok() ? std::move(level).value() : LevelData{};
}

TEST(CasualClock, StartsAtTheFirstTouchAndGrowsWithTheBoard) {
    // One pair: the clock starts with the first tap, so it needs the taps alone.
    const auto one = LevelGen::PlayCasually(2, Level(R"({"datas":[[0,4,6,1,0,0],[0,6,6,1,0,0]],"time_limit":0})"));
    for (const auto& run : one) {
        EXPECT_TRUE(run.won);
        EXPECT_DOUBLE_EQ(run.seconds, LevelGen::TAP_SECONDS);
    }
    // A row of ten: only its two ends are free, and they match, so each of the four looks
    // after the first touch is for a lone pair, varied by 0.6 to 1.4 and by the player's 0.8
    // to 1.25.
    const auto ten = LevelGen::PlayCasually(
        2, Level(R"({"datas":[[0,2,6,1,0,0],[0,4,6,1,0,0],[0,6,6,1,0,0],[0,8,6,1,0,0],[0,10,6,1,0,0],)"
                 R"([0,12,6,1,0,0],[0,14,6,1,0,0],[0,16,6,1,0,0],[0,18,6,1,0,0],[0,20,6,1,0,0]],"time_limit":0})"));
    // The looks are for boards of 8, 6, 4 and 2 tiles: 20 tiles scanned in all.
    const double looks = 4 * (LevelGen::LOOK_SECONDS + LevelGen::SEARCH_SECONDS) + 20 * LevelGen::LOOK_SECONDS_PER_TILE;
    for (const auto& run : ten) {
        EXPECT_TRUE(run.won);
        EXPECT_GE(run.seconds, 5 * LevelGen::TAP_SECONDS + looks * 0.6 * 0.8);
        EXPECT_LE(run.seconds, 5 * LevelGen::TAP_SECONDS + looks * 1.4 * 1.25);
    }
    // Players differ: the runs do not all need the same time.
    const auto [quick, slow] = std::minmax_element(ten.begin(), ten.end(), [](const auto& a, const auto& b) {
        return a.seconds < b.seconds;
    });
    EXPECT_GT(slow->seconds, quick->seconds + 1.0);
}

// The game's timer stops only while the honey and bear animations play, and a honey turn
// that packs nothing plays none. A row of five whose middle tile is a honey tile, packed
// at the second turn, is played in exactly the time of the same row with a gummy bear in
// the middle (freed at the second turn), deal by deal, by every model: the first turn,
// which packs nothing, costs no animation.
TEST(CasualClock, CountsNoAnimationForAHoneyTurnThatPacksNothing) {
    const auto row = [](int middle) {
        return Level(R"({"datas":[[0,2,6,1,0,0],[0,4,6,1,0,0],[0,6,6,)" + std::to_string(middle) +
                     R"(,0,0],[0,8,6,1,0,0],[0,10,6,1,0,0],[0,14,12,8,0,0]],"time_limit":90})");
    };
    const LevelData honey = row(7), bear = row(2);
    ASSERT_EQ(honey.countCloth, 1);
    ASSERT_EQ(bear.countBears, 1);
    for (const auto model : LevelGen::ALL_PLAYER_MODELS) {
        SCOPED_TRACE(LevelGen::PlayerModelName(model));
        const auto packed = LevelGen::PlayAs(model, 130, honey), freed = LevelGen::PlayAs(model, 130, bear);
        ASSERT_EQ(packed.size(), freed.size());
        for (std::size_t i = 0; i < packed.size(); ++i) {
            EXPECT_TRUE(packed[i].won);
            EXPECT_TRUE(freed[i].won);
            EXPECT_DOUBLE_EQ(packed[i].seconds, freed[i].seconds) << "deal " << i + 1;
            EXPECT_GT(packed[i].seconds, 2 * LevelGen::TAP_SECONDS);
        }
    }
}

// Stuck, a player uses the one bomb the game offers once the in-game items have unlocked.
// A golden tile on another and two golden tiles beside: taking the two beside first leaves
// the top one alone with its partner under it. Before level 5 a random player loses some
// deals so; from level 5 on its bomb takes the stack and every deal is won.
TEST(CasualClock, UsesTheOfferedBombOnceTheItemsUnlock) {
    const LevelData stack =
        Level(R"({"datas":[[0,4,6,6,0,0],[1,4,6,6,0,0],[0,10,6,6,0,0],[0,14,6,6,0,0]],"time_limit":0})");
    const auto before = LevelGen::PlayCasually(4, stack);
    const int lost = 100 - LevelGen::CasualWins(before, 0);
    EXPECT_GT(lost, 10);
    EXPECT_LT(lost, 60);
    for (const auto model : LevelGen::ALL_PLAYER_MODELS) {
        EXPECT_EQ(LevelGen::CasualWins(LevelGen::PlayAs(model, 5, stack), 0), 100) << LevelGen::PlayerModelName(model);
    }
}

TEST(CasualClock, WinsCountOnlyRunsWithinTheLimit) {
    const std::vector<LevelGen::CasualRun> runs = {{true, 50}, {true, 80}, {false, 20}, {true, 120}};
    struct Case {
        int limit, wins;
    } const cases[] = {{0, 3}, {-5, 3}, {49, 0}, {50, 1}, {100, 2}, {120, 3}, {1000, 3}};
    for (const auto& c : cases) EXPECT_EQ(LevelGen::CasualWins(runs, c.limit), c.wins) << "limit " << c.limit;
    // A player a quarter slower needs 62.5, 100 and 150 seconds for the same wins.
    struct SlowCase {
        int limit, wins;
    } const slow[] = {{0, 3}, {62, 0}, {63, 1}, {99, 1}, {100, 2}, {149, 2}, {150, 3}};
    for (const auto& c : slow)
        EXPECT_EQ(LevelGen::CasualWins(runs, c.limit, 1.25), c.wins) << "slow, limit " << c.limit;
}

TEST(CasualClock, TimeLimitComesNearestTheWantedWinsInStepsOfFive) {
    // Runs won in 100, 101, ..., 199 seconds, and ten lost.
    std::vector<LevelGen::CasualRun> runs;
    for (int i = 0; i < 100; ++i) runs.push_back({true, 100.0 + i});
    for (int i = 0; i < 10; ++i) runs.push_back({false, 10.0});
    struct Case {
        int wanted, pairs, limit;
    } const cases[] = {
        {50, 10, 150},   // 51 wins at 150, 46 at 145
        {100, 10, 200},  // every win: the slowest run's limit
        {0, 10, 95},     // none: the quickest limit that still fits the pairs' pace and shuts them all out
        {1, 10, 100},    // the first run alone
        {50, 100, 180},  // the quickest pace allowed, 30 + 1.5 s a pair, is the floor: 81 wins
    };
    for (const auto& c : cases) {
        const int limit = LevelGen::TimeLimitFor(runs, c.wanted, c.pairs);
        EXPECT_EQ(limit, c.limit) << "wanted " << c.wanted << ", pairs " << c.pairs;
        EXPECT_EQ(limit % 5, 0);
    }
}

}  // namespace
