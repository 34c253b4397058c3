// Every level and map file shipped in data/ reads and passes the level checks, and the
// levels are numbered from 1 without gaps.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "board/LevelValidation.h"
#include "board/MapData.h"
#include "utils/FileIO.h"

using namespace Mahjong::Gameplay::Data;
namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(MAHJONG_SOURCE_DIR) / "data" / "Data";

// The numbers N of the files "<prefix>N.json" in a folder.
std::set<int> Numbered(const fs::path& folder, const std::string& prefix) {
    std::set<int> numbers;
    // directory_iterator throws on a folder that is not there; an empty set lets the tests skip
    // instead.
    if (!fs::is_directory(folder)) return numbers;
    const std::regex name(prefix + "([0-9]+)\\.json");
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        // regex_match needs the whole name to fit, so level12.json gives 12 and level12.json.bak
        // gives nothing. The set sorts by number, so 10 comes after 9.
        if (std::regex_match(file, m, name)) numbers.insert(std::stoi(m[1]));
    }
    return numbers;
}

std::string Read(const fs::path& file) {
    std::string error;
    auto text = Mahjong::FileIO::ReadFile(file, Mahjong::FileIO::MAX_LEVEL_FILE_BYTES, &error);
    // ASSERT_ would not compile in a function that returns a value, so a failed read is recorded
    // here and the empty text goes on to the parser.
    EXPECT_TRUE(text.has_value()) << file << ": " << error;
    return text.value_or("");
}

}  // namespace

TEST(ShippedData, EveryLevelReadsAndPassesTheChecks) {
    const fs::path folder = kData / "LevelData";
    const std::set<int> levels = Numbered(folder, "level");
    if (levels.empty()) GTEST_SKIP() << "no level files shipped yet in " << folder;
    EXPECT_EQ(*levels.begin(), 1);
    // The numbers are distinct and start at 1, so the count equals the largest only without gaps:
    // 1, 2, 4 gives 3 against 4.
    EXPECT_EQ(static_cast<int>(levels.size()), *levels.rbegin()) << "level numbers have gaps";
    for (const int n : levels) {
        const fs::path file = folder / ("level" + std::to_string(n) + ".json");
        const auto level = LevelData::ParseJson(Read(file), file.string());
        // Ends the test at the first level that can't be parsed, since the lines below use its
        // contents. Problems in a readable level are added up instead.
        ASSERT_TRUE(level.ok()) << level.error().Message();
        for (const auto& problem : ValidateLevel(*level)) ADD_FAILURE() << file << ": " << problem;
        EXPECT_GT(level->parsedBoardData.TileCount(), 0u) << file;
    }
}

TEST(ShippedData, EveryMapFileAndTheMapListRead) {
    const fs::path folder = kData / "MapData";
    const std::set<int> maps = Numbered(folder, "map");
    if (maps.empty() && !fs::exists(folder / "infos.json")) GTEST_SKIP() << "no map files shipped yet in " << folder;
    for (const int n : maps) {
        const fs::path file = folder / ("map" + std::to_string(n) + ".json");
        const auto map = MapData::ParseJson(Read(file), file.string());
        // gtest evaluates the streamed message only when the check fails, so error() is not called
        // on a good result.
        EXPECT_TRUE(map.ok()) << map.error().Message();
    }
    if (fs::exists(folder / "infos.json")) {
        const auto infos = MapInfos::ParseJson(Read(folder / "infos.json"), "infos.json");
        ASSERT_TRUE(infos.ok()) << infos.error().Message();
        EXPECT_FALSE(infos->infos.empty());
    }
}
