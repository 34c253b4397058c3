// mahjong-levelgen: makes the game's shipped levels and maps, checks them and writes the
// level report.
//
//   mahjong-levelgen make   --root DIR [--levels A-B]   level files; one stats line per level
//   mahjong-levelgen maps   --root DIR                  map files and the map list
//   mahjong-levelgen check  --root DIR [--levels A-B]   the slow check: 98 of 100 deals
//   mahjong-levelgen report --root DIR STATS...         docs/levels.md and the plot data
//
// DIR is the repository root; levels go to DIR/data/Data/LevelData, maps to
// DIR/data/Data/MapData, the report to DIR/docs. Stats lines are tab-separated:
// level family tiles layers goals time winnable casualNoClock casualWins hard attempts
// maxSolveMs target (casual: the casual player's wins without a clock and within the
// time limit; target: the difficulty aimed at, -1 from check).

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "LevelMaker.h"
#include "board/MapData.h"
#include "utils/FileIO.h"

namespace fs = std::filesystem;
using namespace LevelGen;
using Mahjong::Gameplay::Data::LevelData;
using Mahjong::Gameplay::Data::MapData;
using Mahjong::Gameplay::Data::MapInfo;
using Mahjong::Gameplay::Data::MapInfos;

namespace {

// Returns 2 so that a wrong call looks different to a script from a run that did its work but
// found failures, for which make and check return 1.
int usage() {
    std::cerr << "usage: mahjong-levelgen make|maps|check|report --root DIR [--levels A-B] [STATS...]\n";
    return 2;
}

// Writes the 13 columns in the order that report() reads by index, for example c[5] for the time
// and c[8] for the casual wins, so a change of order here needs the same change there. The hard
// flag goes out as 1 or 0 because report() compares it with "1", and the solve time is cut to
// whole milliseconds because report() accepts only whole numbers in that column.
std::string statsLine(const LevelStats& s) {
    std::ostringstream out;
    out << s.level << '\t' << s.family << '\t' << s.tiles << '\t' << s.layers << '\t' << s.goals << '\t' << s.timeLimit
        << '\t' << s.winnable << '\t' << s.casualNoClock << '\t' << s.casualWins << '\t' << (s.hard ? 1 : 0) << '\t'
        << s.attempts << '\t' << static_cast<int>(s.maxSolveMs) << '\t' << s.target;
    return out.str();
}

fs::path levelFile(const fs::path& root, int level) {
    return root / "data" / "Data" / "LevelData" / ("level" + std::to_string(level) + ".json");
}

// Makes the missing parent folders first, so a root without data or docs folders needs no
// preparation. A failed write is printed here, and callers only turn false into their exit code.
bool write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    const auto result = Mahjong::FileIO::WriteFileAtomic(file, text);
    if (!result) {
        std::cerr << "mahjong-levelgen: " << file.string() << ": " << result.error << "\n";
        return false;
    }
    return true;
}

// Prints the reason itself for both an unreadable file and a level that does not parse, so an
// empty result needs no further message. The callers differ in the code they return for it: maps()
// gives 1, check() gives 2.
std::optional<LevelData> readLevel(const fs::path& root, int n) {
    const fs::path file = levelFile(root, n);
    std::string error;
    const auto text = Mahjong::FileIO::ReadFile(file, Mahjong::FileIO::MAX_LEVEL_FILE_BYTES, &error);
    if (!text) {
        std::cerr << "mahjong-levelgen: " << file.string() << ": " << error << "\n";
        return std::nullopt;
    }
    auto level = LevelData::ParseJson(*text, file.string());
    if (!level) {
        std::cerr << "mahjong-levelgen: " << level.error().Message() << "\n";
        return std::nullopt;
    }
    return std::move(level).value();
}

// A level without a passing layout is counted and skipped, so the rest of the range is still made
// and the exit code is 1 at the end. A failed write stops the run at once. The stats line is
// printed only after its level file is written, and std::endl flushes it, so the lines of finished
// levels are already out if a long run is stopped.
int make(const fs::path& root, int from, int to) {
    int failed = 0;
    for (int n = from; n <= to; ++n) {
        const auto made = MakeLevel(MakePlan(n));
        if (!made) {
            std::cerr << "mahjong-levelgen: level " << n << ": no layout passed the checks\n";
            ++failed;
            continue;
        }
        if (!write(levelFile(root, n), made->level.ToJson2())) return 1;
        std::cout << statsLine(made->stats) << std::endl;
    }
    return failed ? 1 : 0;
}

// Indexed by map number. A list shorter than MAP_COUNT would still compile and leave null pointers
// at the end, so a larger MAP_COUNT needs new names here too.
const char* const kMapNames[MAP_COUNT] = {"Sunny Meadow", "Bamboo Grove", "Honey Hollow", "Lantern Bay",
                                          "Jade Hills",   "Cherry Pass",  "Misty Lake",   "Golden Temple",
                                          "Starry Peaks", "Dragon Gate"};

// Works from the level files on disk, so make has to have written every level first; the first one
// that cannot be read ends the run with 1. The map list is written last, after all the map files
// it refers to.
int maps(const fs::path& root) {
    MapInfos infos;
    for (int m = 0; m < MAP_COUNT; ++m) {
        MapData map;
        map.mapID = m;
        // Maps count from 0 and levels from 1. With 60 levels to a map, map 0 takes levels 1 to 60
        // and map 1 takes 61 to 120.
        for (int n = m * LEVELS_PER_MAP + 1; n <= (m + 1) * LEVELS_PER_MAP; ++n) {
            const auto level = readLevel(root, n);
            if (!level) return 1;
            // One entry per level in ascending order, so entry i belongs to level m *
            // LEVELS_PER_MAP + 1 + i. The hard levels are stored by their number instead, since
            // only some levels are hard.
            map.levelConditions.push_back(level->gameConditions);
            if (level->isHardLevel) map.hardLevels.push_back(n);
        }
        if (!write(root / "data" / "Data" / "MapData" / ("map" + std::to_string(m) + ".json"), map.ToJson())) return 1;
        // Map m opens when a level numbered 60m or more is won; the first is open from the start.
        infos.infos.push_back(MapInfo{m, kMapNames[m], m * LEVELS_PER_MAP});
    }
    return write(root / "data" / "Data" / "MapData" / "infos.json", infos.ToJson()) ? 0 : 1;
}

// Problems go to standard error and stats lines to standard output, which keeps the output in the
// form report() reads. A level with problems does not stop the loop and leads to exit code 1,
// while a level that cannot be read ends it with 2.
int check(const fs::path& root, int from, int to) {
    int failed = 0;
    for (int n = from; n <= to; ++n) {
        const auto level = readLevel(root, n);
        if (!level) return 2;
        std::vector<std::string> problems;
        LevelStats stats = MeasureLevel(n, *level, problems, false);
        // The family column is one of the two that report() does not parse as a number, so the
        // dash passes through it unchanged.
        stats.family = "-";
        std::cout << statsLine(stats) << std::endl;
        for (const auto& p : problems) std::cerr << "mahjong-levelgen: level " << n << ": " << p << "\n";
        // Adds one for a level with problems, however many it has.
        failed += !problems.empty();
    }
    return failed ? 1 : 0;
}

// Takes its own copy because sorting would reorder the caller's list. An even count gives the mean
// of the middle two, and dividing by 2.0 keeps the half: 10 and 15 give 12.5. An empty list gives
// 0.
double median(std::vector<int> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// Stream formatting drops trailing zeros, so 40.0 prints as 40 and 12.5 as 12.5, where
// std::to_string would print 40.000000.
std::string number(double x) {
    std::ostringstream out;
    out << x;
    return out.str();
}

// Reads and checks all the stats, then sums them up per map, then builds both documents in memory
// and writes them last. Bad input therefore returns 2 with the previous report files untouched.
int report(const fs::path& root, const std::vector<std::string>& statsFiles) {
    // Stats columns: level family tiles layers goals time winnable casualNoClock casualWins
    // hard attempts maxSolveMs target.
    std::map<int, std::vector<std::string>> rows;
    for (const auto& file : statsFiles) {
        std::string error;
        const auto text = Mahjong::FileIO::ReadFile(file, Mahjong::FileIO::MAX_DATA_FILE_BYTES, &error);
        if (!text) {
            std::cerr << "mahjong-levelgen: " << file << ": cannot read: " << error << "\n";
            return 2;
        }
        std::istringstream in(*text);
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> cols;
            std::stringstream ss(line);
            std::string col;
            while (std::getline(ss, col, '\t')) cols.push_back(col);
            // Every column but the family and the goals is a whole number.
            bool numbers = cols.size() == 13;
            // The loop ends at the first column that is not a number. from_chars must consume the
            // whole column, so "12x" and an empty column fail while the "-1" of a missing aim
            // passes. The std::stoi calls further down rely on this check: they would throw on
            // text that is no number or does not fit an int.
            for (std::size_t i = 0; numbers && i < cols.size(); ++i) {
                if (i == 1 || i == 4) continue;
                int value = 0;
                const char* end = cols[i].data() + cols[i].size();
                const auto [ptr, ec] = std::from_chars(cols[i].data(), end, value);
                numbers = ec == std::errc() && ptr == end;
            }
            if (!numbers) {
                std::cerr << "mahjong-levelgen: " << file << ": not a stats line of 13 columns: \"" << line << "\"\n";
                return 2;
            }
            const int n = std::stoi(cols[0]);
            if (n < 1 || n > LEVEL_COUNT) {
                std::cerr << "mahjong-levelgen: " << file << ": level " << n << " is not within 1-600\n";
                return 2;
            }
            // Keyed by level, so the stats files and their lines may come in any order. A level
            // met again replaces its earlier row, which lets a later file update single levels.
            rows[n] = cols;
        }
    }
    // The keys are all within 1 to LEVEL_COUNT, so the right count proves that no level is
    // missing. Each map then has values, which min_element and max_element below need, as their
    // results are dereferenced.
    if (rows.size() != static_cast<std::size_t>(LEVEL_COUNT)) {
        std::cerr << "mahjong-levelgen: stats for " << rows.size() << " levels, not " << LEVEL_COUNT << "\n";
        return 2;
    }
    // Per map: the difficulties with and without the clock, the hard levels', the timed count.
    struct MapSummary {
        std::vector<int> clock, noClock, hard;
        int timed = 0;
    };
    std::vector<MapSummary> maps(MAP_COUNT);
    for (const auto& [n, c] : rows) {
        // Subtracting 1 first keeps the last level of a map in it: with 60 levels to a map, level
        // 60 gives map 0 and level 61 gives map 1.
        MapSummary& m = maps[static_cast<std::size_t>((n - 1) / LEVELS_PER_MAP)];
        // Wins are counted out of 100 deals, so 37 wins make a difficulty of 63.
        m.clock.push_back(100 - std::stoi(c[8]));
        m.noClock.push_back(100 - std::stoi(c[7]));
        if (c[9] == "1") m.hard.push_back(100 - std::stoi(c[8]));
        // Adds 1 for a level with a time limit; a time of 0 means none and shows as a dash in the
        // level table.
        m.timed += c[5] != "0";
    }

    std::ostringstream md, dat;
    md << "# The levels\n\n"
          "Made by `mahjong-levelgen` (tools/levelgen, `scripts/make_levels.sh`). For every level: its layout "
          "family, tiles and layers, its goals as the game derives them, the time limit, how many of the deals "
          "with seeds 1 to 100 the solver finds winnable (at least 98 are required), and how many of them a casual "
          "player wins, without a clock and within the level's time limit.\n\n"
          "The casual player touches an item tile when one is free, else any free pair at random, and buys "
          "nothing. It plays at a human pace: each pair costs the demo player's two taps and its wait after a "
          "move ("
       << number(TAP_SECONDS) << " s), plus a look for the pair of " << number(LOOK_SECONDS) << " s, "
       << number(LOOK_SECONDS_PER_TILE) << " s for each tile on the board, and " << number(SEARCH_SECONDS)
       << " s divided by the number of free pairs; the look varies by a factor of 0.6 to 1.4 from move to move, "
          "and each deal's player is 0.8 to 1.25 times as slow. An item tile takes half a look and one tap; "
          "freed bears and packed honey add "
       << number(ANIMATION_SECONDS)
       << " s of animation. The clock starts at the first touch and a time tile gives its minute back, as in the "
          "game. **Difficulty** is 100 minus the casual player's wins within the time limit; *difficulty without "
          "clock* ignores the limit. *Aim* is the difficulty the generator aimed at for the level's place on its "
          "map's curve: of the layouts that pass the checks it keeps the one that comes closest, and a timed "
          "level's limit is the multiple of five seconds that comes closest, never shorter than half a minute and "
       << number(FAST_PAIR_SECONDS)
       << " s a pair (a quick player who sees every pair at once). Hard levels are marked H.\n\n"
          "The curve: each map's median difficulty is higher than the last one's; within a map the levels climb "
          "in waves of ten to a hard level and fall back to an easier one after it; every hard level is among the "
          "hardest tenth of its map and at least 15 points above its median; the tutorial levels and the two "
          "after each stay gentle. tests/data checks these rules on this report.\n\n"
          "![difficulty](difficulty.png)\n\n"
          "## Maps\n\n"
          "| Map | Median difficulty | Median without clock | Lowest | Highest | Easiest hard level | Timed levels |\n"
          "|---:|---:|---:|---:|---:|---:|---:|\n";
    // Filled in map order while the map table is written and read again by map number for the plot
    // data, so the map table has to be built before the level loop.
    std::vector<double> medians;
    for (std::size_t m = 0; m < maps.size(); ++m) {
        const MapSummary& s = maps[m];
        medians.push_back(median(s.clock));
        // The lists of all levels hold values here, but a map may have no hard level, hence the
        // test for an empty list and the dash.
        md << "| " << m << " | " << number(median(s.clock)) << " | " << number(median(s.noClock)) << " | "
           << *std::min_element(s.clock.begin(), s.clock.end()) << " | "
           << *std::max_element(s.clock.begin(), s.clock.end()) << " | "
           << (s.hard.empty() ? std::string("-") : std::to_string(*std::min_element(s.hard.begin(), s.hard.end())))
           << " | " << s.timed << " |\n";
    }
    md << "\n## Levels\n\n"
          "| Level | Map | Layout | Tiles | Layers | Goals | Time (s) | Winnable | Casual wins without clock | Casual "
          "wins | Difficulty without clock | Difficulty | Aim | Hard |\n"
          "|---:|---:|---|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|:---:|\n";
    for (const auto& [n, c] : rows) {
        const int noClock = std::stoi(c[7]), clock = std::stoi(c[8]);
        const int map = (n - 1) / LEVELS_PER_MAP;
        md << "| " << n << " | " << map << " | " << c[1] << " | " << c[2] << " | " << c[3] << " | " << c[4] << " | "
           << (c[5] == "0" ? "-" : c[5]) << " | " << c[6] << " | " << noClock << " | " << clock << " | "
           << 100 - noClock << " | " << 100 - clock << " | " << (c[12] == "-1" ? "-" : c[12]) << " | "
           << (c[9] == "1" ? "H" : "") << " |\n";
        // Plot columns: level, difficulty, difficulty without the clock, hard flag, median of the
        // map. The median is repeated for each level so that it draws as a flat line across its
        // map.
        dat << n << ' ' << 100 - clock << ' ' << 100 - noClock << ' ' << c[9] << ' '
            << medians[static_cast<std::size_t>(map)] << '\n';
        // A break in the median's line between maps.
        if (n % LEVELS_PER_MAP == 0) dat << '\n';
    }
    if (!write(root / "docs" / "levels.md", md.str())) return 1;
    if (!write(root / "docs" / "difficulty.dat", dat.str())) return 1;
    return 0;
}

}  // namespace

// The mode must be the first word; the options after it may come in any order. Words that are not
// an option with its value collect in `rest`, which report() takes as its stats files.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    const std::string mode = args[0];
    fs::path root;
    int from = 1, to = LEVEL_COUNT;
    std::vector<std::string> rest;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--root" && i + 1 < args.size()) {
            root = args[++i];
        } else if (args[i] == "--levels" && i + 1 < args.size()) {
            // Both numbers must be read, so a single level is written as a range such as 7-7; a
            // lone 7 fills only `from` and is refused. The index has already moved on to the
            // value, so the message quotes the range and not the option's name.
            if (std::sscanf(args[++i].c_str(), "%d-%d", &from, &to) != 2 || from < 1 || to > LEVEL_COUNT || from > to) {
                std::cerr << "mahjong-levelgen: --levels \"" << args[i] << "\" is not a range A-B within 1-600\n";
                return 2;
            }
        } else {
            rest.push_back(args[i]);
        }
    }
    // Every mode builds its paths from the root. An empty one would make them relative to the
    // working directory, so it is refused before any mode runs.
    if (root.empty()) return usage();
    if (mode == "make") return make(root, from, to);
    if (mode == "maps") return maps(root);
    if (mode == "check") return check(root, from, to);
    if (mode == "report") return report(root, rest);
    return usage();
}
