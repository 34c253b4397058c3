// The level maker reproduces the shipped levels: made again for a sample of levels of
// every kind (tutorials, a clock's first level, hard, breather, timed and untimed, gold,
// honey and walls, first map and last) into a fresh folder, each file is byte for byte the
// shipped one. A change to the maker or to the rules it plays by that would make other
// levels than the shipped ones shows up here, not at the next run of scripts/make_levels.sh.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/TempDir.h"
#include "utils/FileIO.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::string error;
    const auto text = Mahjong::FileIO::ReadFile(file, Mahjong::FileIO::MAX_LEVEL_FILE_BYTES, &error);
    EXPECT_TRUE(text.has_value()) << file << ": " << error;
    return text.value_or("");
}

fs::path LevelFile(const fs::path& root, int level) {
    return root / "data" / "Data" / "LevelData" / ("level" + std::to_string(level) + ".json");
}

#ifdef MAHJONG_SHORT_MAKER_SAMPLE
// The sanitizer build's maker is some fifty times slower: it makes the quick levels of the
// sample (a tutorial, an early map's and a later map's), the release build all of them.
constexpr int kSample[] = {3, 13, 181};
#else
constexpr int kSample[] = {3, 13, 40, 95, 181, 244, 305, 421, 489, 599};
#endif

TEST(LevelMaker, MakesTheShippedLevelsAgain) {
    const fs::path shipped = fs::path(MAHJONG_SOURCE_DIR);
    for (const int level : kSample) {
        SCOPED_TRACE("level " + std::to_string(level));
        Mahjong::Testing::TempDir dir("levelmaker");
        const std::string range = std::to_string(level) + "-" + std::to_string(level);
        const std::string command = std::string("\"") + LEVELGEN_EXE + "\" make --root \"" + dir.path().string() +
                                    "\" --levels " + range + " >\"" + (dir / "stats.tsv").string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string made = Read(LevelFile(dir.path(), level));
        ASSERT_FALSE(made.empty());
        EXPECT_TRUE(made == Read(LevelFile(shipped, level))) << "the maker's level differs from the shipped file";
        // The maker's stats line is for the level it made.
        EXPECT_EQ(Read(dir / "stats.tsv").rfind(std::to_string(level) + "\t", 0), 0u);
    }
}

}  // namespace
