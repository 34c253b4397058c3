#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/DataFolder.h"
#include "common/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Mahjong::App::DataFolderCandidates;
using Mahjong::App::FindDataFolder;
using Mahjong::App::MissingGameData;

// A game folder as a build tree, an installed tree or an unpacked copy leaves it: the
// executable in game/bin, the current folder elsewhere.
struct Layout {
    Mahjong::Testing::TempDir root{"datafolder"};
    fs::path bin = root / "game/bin";
    fs::path cwd = root / "work";
    fs::path beside = bin / "data";
    fs::path installed = DataFolderCandidates(bin, cwd).at(1);
    fs::path current = cwd / "data";

    Layout() {
        fs::create_directories(bin);
        fs::create_directories(cwd);
    }
    // What the game cannot start without.
    static void MakeData(const fs::path& folder) {
        for (const char* sub : {"Data/MapData", "Data/LevelData"}) fs::create_directories(folder / sub);
        for (const char* file : {"Data/MapData/infos.json", "Data/shop_data.json", "Data/daily_reward_data.json",
                                 "Data/LevelData/level1.json"})
            std::ofstream(folder / file) << "{}";
    }
};

TEST(DataFolder, TheFirstFolderHoldingTheGamesDataWins) {
    enum Where { Beside, Installed, Current, NotGameData };
    struct Case {
        const char* name;
        std::vector<Where> present;
        Where expected;
    };
    for (const Case& c : {
             Case{"a build tree or an unpacked copy", {Beside, Installed, Current}, Beside},
             Case{"an installed tree, wherever its root is", {Installed, Current}, Installed},
             Case{"a data folder in the current folder", {Current}, Current},
             Case{"a data folder beside the game that holds no game data", {NotGameData, Installed}, Installed},
         }) {
        Layout l;
        for (Where w : c.present) {
            if (w == Beside) Layout::MakeData(l.beside);
            if (w == Installed) Layout::MakeData(l.installed);
            if (w == Current) Layout::MakeData(l.current);
            if (w == NotGameData) fs::create_directories(l.beside / "Saves");
        }
        const fs::path expected = c.expected == Beside ? l.beside : c.expected == Installed ? l.installed : l.current;
        const auto found = FindDataFolder(l.bin, l.cwd);
        ASSERT_TRUE(found.has_value()) << c.name;
        EXPECT_EQ(*found, fs::weakly_canonical(expected)) << c.name;
        EXPECT_TRUE(found->is_absolute()) << c.name;
    }
}

TEST(DataFolder, ALinkBesideTheGameLeadsToTheFolderItNames) {
    // The build tree links data/ beside the game to its own data folder, which in turn links
    // the fonts of the system: the game must read through the links, from the real folder.
    Layout l;
    const fs::path staged = l.root / "build/data";
    Layout::MakeData(staged);
    fs::create_directory_symlink(staged, l.beside);
    const auto found = FindDataFolder(l.bin, l.cwd);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, fs::canonical(staged));
}

TEST(DataFolder, NoneFoundSaysSoAndListsWhereItLooked) {
    Layout l;
    const auto candidates = DataFolderCandidates(l.bin, l.cwd);
    ASSERT_EQ(candidates.size(), 4u);
    EXPECT_EQ(candidates[0], l.beside);
    EXPECT_EQ(candidates[3], l.current);
    EXPECT_EQ(candidates[1], candidates[1].lexically_normal());
    // Started from the folder it lies in, the game names that folder once.
    EXPECT_EQ(DataFolderCandidates(l.bin, l.bin).size(), 3u);
    if (fs::is_directory(candidates[2] / "Data")) GTEST_SKIP() << "the game is installed on this machine";
    EXPECT_FALSE(FindDataFolder(l.bin, l.cwd).has_value());
}

// A folder given with --data is held to the same test as the folders searched: an empty
// folder, or one with a Data folder but not the files the game starts from, is named for
// what it lacks.
TEST(DataFolder, AFolderWithoutTheGamesDataSaysWhatIsMissing) {
    Layout l;
    const fs::path folder = l.root / "given";
    fs::create_directories(folder);
    EXPECT_EQ(MissingGameData(folder), "it has no Data folder");
    fs::create_directories(folder / "Data/MapData");
    EXPECT_EQ(MissingGameData(folder), "it has no Data/MapData/infos.json");
    fs::create_directories(folder / "Data/MapData/infos.json");  // a folder of that name is no file
    EXPECT_EQ(MissingGameData(folder), "it has no Data/MapData/infos.json");
    Layout::MakeData(l.beside);
    EXPECT_EQ(MissingGameData(l.beside), std::nullopt);
    fs::remove(l.beside / "Data/LevelData/level1.json");
    EXPECT_EQ(MissingGameData(l.beside), "it has no Data/LevelData/level1.json");
    // Searched, such a folder is passed over like one without any data.
    Layout::MakeData(l.current);
    EXPECT_EQ(FindDataFolder(l.bin, l.cwd), fs::weakly_canonical(l.current));
}

}  // namespace
