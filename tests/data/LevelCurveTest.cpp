// The difficulty curve of the shipped levels, read from their report (docs/levels.md): the
// report agrees with the level files and, on a sample, with the casual player replayed
// here; each map asks more than the last; hard levels are hard and followed by an easier
// one; the tutorials and the first map stay gentle. Also the casual player's clock and
// the choice of a time limit, on small boards and made-up runs.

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

struct Row {
    int level = 0, map = 0, tiles = 0, timeLimit = 0, winnable = 0;
    int casualNoClock = 0, casualWins = 0, difficultyNoClock = 0, difficulty = 0;
    bool hard = false;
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
        if (c.size() != 14) {
            ADD_FAILURE() << "a level row without 14 cells: " << line;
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

    static std::vector<int> MapDifficulties(int map) {
        std::vector<int> d;
        for (int n = map * kLevelsPerMap + 1; n <= (map + 1) * kLevelsPerMap; ++n) d.push_back(rows_->at(n).difficulty);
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

TEST(CasualClock, WinsCountOnlyRunsWithinTheLimit) {
    const std::vector<LevelGen::CasualRun> runs = {{true, 50}, {true, 80}, {false, 20}, {true, 120}};
    struct Case {
        int limit, wins;
    } const cases[] = {{0, 3}, {-5, 3}, {49, 0}, {50, 1}, {100, 2}, {120, 3}, {1000, 3}};
    for (const auto& c : cases) EXPECT_EQ(LevelGen::CasualWins(runs, c.limit), c.wins) << "limit " << c.limit;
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
