// mahjong-levelgen: makes the game's shipped levels and maps, checks them and writes the
// level report.
//
//   mahjong-levelgen make   --root DIR [--levels A-B]   level files; one stats line per level
//   mahjong-levelgen maps   --root DIR                  map files and the map list
//   mahjong-levelgen check  --root DIR [--levels A-B]   the slow check: 98 of 100 deals
//   mahjong-levelgen report --root DIR STATS...         docs/levels.md and the plot data
//   mahjong-levelgen players --root DIR [--levels A-B]  each player model's median time
//
// DIR is the repository root; levels go to DIR/data/Data/LevelData, maps to
// DIR/data/Data/MapData, the report to DIR/docs. Stats lines are tab-separated:
// level family tiles layers goals time winnable casualNoClock casualWins hard attempts
// maxSolveMs target (casual: the casual player's wins without a clock and within the
// time limit; target: the difficulty aimed at, -1 from check), then for each player model
// (casual, crowded, scanner) its wins without a clock, within the limit, and within the
// limit when SLOW_PLAYER times as slow.

#include <algorithm>
#include <array>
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
#include "player/Constant.h"
#include "utils/ItemType.h"
#include "utils/FileIO.h"

namespace fs = std::filesystem;
using namespace LevelGen;
using Mahjong::Gameplay::Data::LevelData;
using Mahjong::Gameplay::Data::MapData;
using Mahjong::Gameplay::Data::MapInfo;
using Mahjong::Gameplay::Data::MapInfos;

namespace {

// Prints the command line and returns 2, so main() can end with `return usage();` for a missing
// mode, a missing root or an unknown mode alike.
int usage() {
    std::cerr << "usage: mahjong-levelgen make|maps|check|report|players --root DIR [--levels A-B] [STATS...]\n";
    return 2;
}

// One stats row without its line end: 13 fixed columns, then three for each player model. report()
// finds the values by position, so a column added, dropped or moved here must be matched in
// STATS_COLUMNS, in the column functions below it and in the indices report() uses directly, such
// as c[5] for the time limit and c[9] for the hard mark.
std::string statsLine(const LevelStats& s) {
    std::ostringstream out;
    // The solve time loses its fraction here because report() accepts only whole numbers in that
    // column: 12.7 ms is written as 12.
    out << s.level << '\t' << s.family << '\t' << s.tiles << '\t' << s.layers << '\t' << s.goals << '\t' << s.timeLimit
        << '\t' << s.winnable << '\t' << s.casualNoClock << '\t' << s.casualWins << '\t' << (s.hard ? 1 : 0) << '\t'
        << s.attempts << '\t' << static_cast<int>(s.maxSolveMs) << '\t' << s.target;
    // The order within a model is the one noClockColumn(), winsColumn() and slowColumn() count on:
    // offsets 0, 1 and 2 from the model's first column.
    for (int m = 0; m < PLAYER_MODELS; ++m) out << '\t' << s.noClock[m] << '\t' << s.wins[m] << '\t' << s.slowWins[m];
    return out.str();
}

// The number is not padded: level 7 is level7.json. make() writes through this path and the other
// modes read through it, so the two cannot drift apart.
fs::path levelFile(const fs::path& root, int level) {
    return root / "data" / "Data" / "LevelData" / ("level" + std::to_string(level) + ".json");
}

// Creates the missing parent directories first, so a root without them works too. A failed write
// is reported here, and the caller only has to choose its exit code.
bool write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    const auto result = Mahjong::FileIO::WriteFileAtomic(file, text);
    if (!result) {
        std::cerr << "mahjong-levelgen: " << file.string() << ": " << result.error << "\n";
        return false;
    }
    return true;
}

// Reads and parses one level file. Whichever of the two steps fails prints its own message, so
// callers stop on nullopt without adding one.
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

// Makes levels `from` to `to`, both included. A level for which no layout passes is reported and
// counted, and the run goes on; a failed write ends it at once. Either way the exit code is 1.
// Stats go to standard output and messages to standard error, so the output can be kept as a stats
// file for report().
int make(const fs::path& root, int from, int to) {
    int failed = 0;
    for (int n = from; n <= to; ++n) {
        const auto made = MakeLevel(MakePlan(n));
        if (!made) {
            std::cerr << "mahjong-levelgen: level " << n << ": no layout passed the checks\n";
            ++failed;
            continue;
        }
        // The file is written before the stats line is printed, so a level with a stats line also
        // has its file.
        if (!write(levelFile(root, n), made->level.ToJson2())) return 1;
        // std::endl flushes, so the lines of finished levels are already out if a long run is cut
        // short.
        std::cout << statsLine(made->stats) << std::endl;
    }
    return failed ? 1 : 0;
}

// Indexed by map number, so the order is the order of the maps. Raising MAP_COUNT without adding
// names would still compile and leave null pointers at the end.
const char* const kMapNames[MAP_COUNT] = {"Sunny Meadow", "Bamboo Grove", "Honey Hollow", "Lantern Bay",
                                          "Jade Hills",   "Cherry Pass",  "Misty Lake",   "Golden Temple",
                                          "Starry Peaks", "Dragon Gate"};

// Builds the map files from the level files on disk, so those of every map must exist first and
// the maps must be made again when levels change. An unreadable level ends the run with 1, leaving
// the map files written so far but no new map list.
int maps(const fs::path& root) {
    MapInfos infos;
    for (int m = 0; m < MAP_COUNT; ++m) {
        MapData map;
        map.mapID = m;
        // Levels count from 1 and maps from 0: with 60 levels to a map, map 0 holds levels 1 to 60
        // and map 1 levels 61 to 120.
        for (int n = m * LEVELS_PER_MAP + 1; n <= (m + 1) * LEVELS_PER_MAP; ++n) {
            const auto level = readLevel(root, n);
            if (!level) return 1;
            // One entry for each level, in level order, so the position in the list tells the
            // level. hardLevels holds the level numbers themselves instead, not positions within
            // the map.
            map.levelConditions.push_back(level->gameConditions);
            if (level->isHardLevel) map.hardLevels.push_back(n);
        }
        if (!write(root / "data" / "Data" / "MapData" / ("map" + std::to_string(m) + ".json"), map.ToJson())) return 1;
        // Map m opens when a level numbered 60m or more is won; the first is open from the start.
        infos.infos.push_back(MapInfo{m, kMapNames[m], m * LEVELS_PER_MAP});
    }
    // The list comes last, once every map file it names has been written.
    return write(root / "data" / "Data" / "MapData" / "infos.json", infos.ToJson()) ? 0 : 1;
}

// Measures the levels as they stand on disk. An unreadable file ends the run with 2; a level with
// problems only counts as failed, so one run shows the problems of the whole range and then
// returns 1.
int check(const fs::path& root, int from, int to) {
    int failed = 0;
    for (int n = from; n <= to; ++n) {
        const auto level = readLevel(root, n);
        if (!level) return 2;
        std::vector<std::string> problems;
        LevelStats stats = MeasureLevel(n, *level, problems, false);
        // The dash keeps the family's column filled, so the line has the same layout as one from
        // make().
        stats.family = "-";
        std::cout << statsLine(stats) << std::endl;
        for (const auto& p : problems) std::cerr << "mahjong-levelgen: level " << n << ": " << p << "\n";
        // Adds one for a level with problems, however many it has.
        failed += !problems.empty();
    }
    return failed ? 1 : 0;
}

// Each model's median finishing time of the deals it wins, level by level.
int players(const fs::path& root, int from, int to) {
    for (int n = from; n <= to; ++n) {
        const auto level = readLevel(root, n);
        if (!level) return 2;
        // Level, tile count and time limit, then a name and a median for each model. These lines
        // are not stats lines, and report() refuses them.
        std::cout << n << '\t' << level->parsedBoardData.TileCount() << '\t' << level->timeCondition;
        for (const PlayerModel model : ALL_PLAYER_MODELS) {
            std::vector<double> times;
            for (const PlayerRun& r : PlayAs(model, n, *level)) {
                // Lost deals are left out, so the median speaks only for the deals won: a model
                // that wins few of them can still show a short time.
                if (r.won) times.push_back(r.seconds);
            }
            std::sort(times.begin(), times.end());
            // Takes the upper of the two middle times when their number is even: of 40, 50, 60 and
            // 70 s it prints 60, where median() below would average to 55. The fraction is
            // dropped, and 0 stands for a model that won nothing.
            std::cout << '\t' << PlayerModelName(model) << '\t'
                      << (times.empty() ? 0 : static_cast<int>(times[times.size() / 2]));
        }
        std::cout << std::endl;
    }
    return 0;
}

// Takes the list by value because it sorts it, leaving the caller's in its order. An even count
// averages the middle two, and dividing by 2.0 keeps the half: 10 and 21 give 15.5. An empty list
// gives 0.
double median(std::vector<int> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// Default stream formatting drops trailing zeros, so 12.0 reads "12" and 12.5 reads "12.5" in the
// report; std::to_string would write six decimals.
std::string number(double x) {
    std::ostringstream out;
    out << x;
    return out.str();
}

// The columns of a stats line: the level's description and checks, then for each player
// model its wins without the clock, within the limit, and within it when SLOW_PLAYER times
// as slow.
constexpr std::size_t STATS_COLUMNS = 13 + 3 * PLAYER_MODELS;
// The first of a model's three columns, counted from 0: 13 for model 0, 16 for model 1, 19 for
// model 2.
std::size_t noClockColumn(int model) { return 13 + 3 * static_cast<std::size_t>(model); }
std::size_t winsColumn(int model) { return noClockColumn(model) + 1; }
// For model 2 this is 21, the last of the 22 columns that three models make.
std::size_t slowColumn(int model) { return noClockColumn(model) + 2; }

// Works in three stages: it reads and checks all stats lines, sums them up by map, then builds
// both files in memory. Nothing is written until the input has proved complete, so bad stats (exit
// code 2) leave an existing report untouched. Exit code 1 means that a file could not be written.
int report(const fs::path& root, const std::vector<std::string>& statsFiles) {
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
        // An empty line has no columns and is refused like any other malformed one, not skipped.
        while (std::getline(in, line)) {
            std::vector<std::string> cols;
            std::stringstream ss(line);
            std::string col;
            while (std::getline(ss, col, '\t')) cols.push_back(col);
            // Every column but the family and the goals is a whole number.
            bool numbers = cols.size() == STATS_COLUMNS;
            for (std::size_t i = 0; numbers && i < cols.size(); ++i) {
                if (i == 1 || i == 4) continue;
                int value = 0;
                const char* end = cols[i].data() + cols[i].size();
                const auto [ptr, ec] = std::from_chars(cols[i].data(), end, value);
                // The number must fill its whole cell: "12x" stops short of the end, while an
                // empty cell or a number too large for an int sets `ec`. A minus sign is accepted,
                // which the aim of -1 needs.
                numbers = ec == std::errc() && ptr == end;
            }
            if (!numbers) {
                std::cerr << "mahjong-levelgen: " << file << ": not a stats line of " << STATS_COLUMNS << " columns: \""
                          << line << "\"\n";
                return 2;
            }
            // The cells have passed the check above, so std::stoi cannot throw on them here or
            // further down.
            const int n = std::stoi(cols[0]);
            // Bounds the level before it is used to pick a map below, and lets the count of rows
            // stand for completeness.
            if (n < 1 || n > LEVEL_COUNT) {
                std::cerr << "mahjong-levelgen: " << file << ": level " << n << " is not within 1-600\n";
                return 2;
            }
            // A later line for the same level replaces the earlier one, so the stats of levels
            // made again can follow the old ones, in the same file or in one named later. The map
            // also puts the levels in order, whatever order the files have.
            rows[n] = cols;
        }
    }
    // The keys are distinct and within range, so the right count means that no level is missing.
    if (rows.size() != static_cast<std::size_t>(LEVEL_COUNT)) {
        std::cerr << "mahjong-levelgen: stats for " << rows.size() << " levels, not " << LEVEL_COUNT << "\n";
        return 2;
    }
    // Wins are counted out of 100 deals, so 63 wins are a difficulty of 37.
    const auto loss = [](const std::vector<std::string>& c, std::size_t column) { return 100 - std::stoi(c[column]); };
    // Per map and model: the difficulties with and without the clock, the hard levels'; the timed count.
    struct MapSummary {
        std::vector<int> clock[PLAYER_MODELS], noClock[PLAYER_MODELS], hard[PLAYER_MODELS];
        int timed = 0;
    };
    std::vector<MapSummary> maps(MAP_COUNT);
    for (const auto& [n, c] : rows) {
        // The 1 is taken off first so that a map's last level stays in it: level 60 gives 59 / 60
        // = 0 and level 61 gives 1.
        MapSummary& m = maps[static_cast<std::size_t>((n - 1) / LEVELS_PER_MAP)];
        for (int k = 0; k < PLAYER_MODELS; ++k) {
            m.clock[k].push_back(loss(c, winsColumn(k)));
            m.noClock[k].push_back(loss(c, noClockColumn(k)));
            // Hard levels are in `clock` as well, so they count towards the map's median. The
            // table of maps reads only the casual model's list, hard[0].
            if (c[9] == "1") m.hard[k].push_back(loss(c, winsColumn(k)));
        }
        // A time limit of 0 marks an untimed level; the comparison adds 1 for every other.
        m.timed += c[5] != "0";
    }

    std::ostringstream md, dat;
    // Figures streamed into this text follow their constants when those change. Figures spelled
    // out in the strings, such as "0.8 to 1.25 times as slow" or "maps 1 to 5", do not, and have
    // to be edited by hand along with the rules they describe.
    md << "# The levels\n\n"
          "Made by `mahjong-levelgen` (tools/levelgen, `scripts/make_levels.sh`). For every level: its layout "
          "family, tiles and layers, its goals as the game derives them, the time limit, how many of the deals "
          "with seeds 1 to 100 the solver finds winnable (at least 98 are required), and how many of them each "
          "of three model players loses, with and without the clock.\n\n"
          "## The players\n\n"
          "Each model plays the game's own deal of each seed through the game's rules, touches a free item tile "
          "as soon as it sees one, and buys nothing. When it is stuck it uses the one shuffle or bomb the game "
          "offers (from level "
       << std::max(Mahjong::Constant::LEVEL_UNLOCK_INGAME_ITEM[static_cast<std::size_t>(Mahjong::ItemType::Shuffle)],
                   Mahjong::Constant::LEVEL_UNLOCK_INGAME_ITEM[static_cast<std::size_t>(Mahjong::ItemType::Bomb)])
       << ", where they unlock); stuck again, it loses. Its clock counts what the game's timer counts: it starts "
          "at the first touch and runs only while the game waits for a touch, so the bear and honey animations "
          "and the item popups cost nothing, and a time tile gives its minute back. Every pair costs the demo "
          "player's two taps and its wait after a move ("
       << number(TAP_SECONDS)
       << " s) on top of the look for it; each deal's player is 0.8 to 1.25 times as slow as the model.\n\n"
          "- **Casual** takes any free pair at random. Its look is "
       << number(LOOK_SECONDS) << " s, " << number(LOOK_SECONDS_PER_TILE) << " s for each tile on the board and "
       << number(SEARCH_SECONDS)
       << " s divided by the number of free pairs, varied by 0.6 to 1.4 from move to move: a full board is slow "
          "to read, a board with few pairs slow to search.\n"
          "- **Crowded** also takes any free pair at random, but compares the free faces with each other: its "
          "look is "
       << number(CROWD_LOOK_SECONDS) << " s and " << number(CROWD_SECONDS_PER_FREE_TILE)
       << " s for each free tile in view, varied the same way. Wide flat layouts, where many tiles are free at "
          "once, are slow for it.\n"
          "- **Scanner** reads the free tiles in rows, top to bottom and left to right, the top layer first, "
          "keeping the last "
       << SCAN_MEMORY << " faces in mind, and takes the first pair it notices; a pass that ends without one "
          "(the partner was forgotten) starts again with twice the memory. Each face read costs "
       << number(SCAN_SECONDS_PER_TILE)
       << " s, varied by 0.85 to 1.15. Its choice of pair is no chance: a board that punishes the pair "
          "nearest at hand defeats it every time.\n\n"
          "**Difficulty** (of a model) is the number of the 100 deals it loses within the level's time limit; "
          "*without clock* it is the deals the board alone defeats it in. *Slow* is the same model's player "
       << number(SLOW_PLAYER)
       << " times as slow. *Aim* is the difficulty the generator aimed at for the level's place on its map's "
          "curve: of the layouts that pass the checks it keeps the one whose three difficulties come closest on "
          "average, and a timed level's limit is the multiple of five seconds that does, never shorter than half "
          "a minute and "
       << number(FAST_PAIR_SECONDS)
       << " s a pair (a quick player who sees every pair at once). Hard levels are marked H.\n\n"
          "## The curve\n\n"
          "The generator aims each level at its place on its map's curve for the three models together (the "
          "casual player counting twice): each map's middle a step above the last, waves of ten that climb to a "
          "hard level and fall back to a breather, the tutorial levels and the two after each gentle. It avoids "
          "an ordinary level that some model loses in more than "
       << ORDINARY_MOST_LOST << " deals, an untimed level lost in more than " << UNTIMED_MOST_LOST
       << ", and, on maps 1 to 5, a clock below the curve's middle that a player " << number(SLOW_PLAYER)
       << " times as slow as a model loses to more often than not. From map " << BOARD_TASK_FROM_MAP
       << " on most levels hold golden tiles, which match one another: taken in a careless order they strand a "
          "partner under another, a task of the board whatever the clock.\n\n"
          "tests/data checks on this report: for each model, each map's median is above the last one's but for a "
          "dip of at most 5 points and the last map's lies between 40 and 75, and every hard level is among the "
          "hardest fifth of its map (the casual player's: the hardest tenth, at least 15 above the median, an "
          "easier level after it, and each map's median strictly above the last); no ordinary level is lost in "
          "more than "
       << ORDINARY_MOST_LOST << " deals by the casual or the crowded player, no untimed level in more than "
       << UNTIMED_MOST_LOST << " by any; the casual player " << number(SLOW_PLAYER)
       << " times as slow wins the median ordinary level of maps 1 to 5 more often than not.\n\n"
          "![difficulty](difficulty.png)\n\n"
          "## Maps\n\n"
          "Medians of the map's 60 levels.\n\n"
          "| Map | Casual | Crowded | Scanner | Casual without clock | Crowded without clock | Scanner without clock "
          "| Easiest hard level (casual) | Timed levels |\n"
          "|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    // Each map's medians within the time limit, kept from this table for the plot data written in
    // the loop over the levels.
    std::vector<std::array<double, PLAYER_MODELS>> medians;
    for (std::size_t m = 0; m < maps.size(); ++m) {
        const MapSummary& s = maps[m];
        std::array<double, PLAYER_MODELS> med{};
        md << "| " << m;
        for (int k = 0; k < PLAYER_MODELS; ++k) {
            med[static_cast<std::size_t>(k)] = median(s.clock[k]);
            md << " | " << number(med[static_cast<std::size_t>(k)]);
        }
        for (int k = 0; k < PLAYER_MODELS; ++k) md << " | " << number(median(s.noClock[k]));
        // The smallest loss among the hard levels belongs to the easiest of them. A map without
        // hard levels gets a dash, since there would be no smallest element to read.
        md << " | "
           << (s.hard[0].empty() ? std::string("-")
                                 : std::to_string(*std::min_element(s.hard[0].begin(), s.hard[0].end())))
           << " | " << s.timed << " |\n";
        medians.push_back(med);
    }
    // The 21 headings, the alignment row and the cells written in the loop below must keep the
    // same number and order.
    md << "\n## Levels\n\n"
          "| Level | Map | Layout | Tiles | Layers | Goals | Time (s) | Winnable | Casual wins without clock | Casual "
          "wins | Difficulty without clock | Difficulty | Aim | Hard | Crowded without clock | Crowded | Scanner "
          "without clock | Scanner | Slow casual | Slow crowded | Slow scanner |\n"
          "|---:|---:|---|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|:---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const auto& [n, c] : rows) {
        // These two are the casual model's wins, not losses. The row shows them both ways: 72 wins
        // appear as 72 under "Casual wins" and as 28 under "Difficulty". The other models appear
        // by their losses only.
        const int noClock = std::stoi(c[noClockColumn(0)]), clock = std::stoi(c[winsColumn(0)]);
        const int map = (n - 1) / LEVELS_PER_MAP;
        // Two values turn into a dash: a time limit of 0, for an untimed level, and an aim of -1,
        // for a line that came from check().
        md << "| " << n << " | " << map << " | " << c[1] << " | " << c[2] << " | " << c[3] << " | " << c[4] << " | "
           << (c[5] == "0" ? "-" : c[5]) << " | " << c[6] << " | " << noClock << " | " << clock << " | "
           << 100 - noClock << " | " << 100 - clock << " | " << (c[12] == "-1" ? "-" : c[12]) << " | "
           << (c[9] == "1" ? "H" : "") << " | " << loss(c, noClockColumn(1)) << " | " << loss(c, winsColumn(1))
           << " | " << loss(c, noClockColumn(2)) << " | " << loss(c, winsColumn(2));
        for (int k = 0; k < PLAYER_MODELS; ++k) md << " | " << loss(c, slowColumn(k));
        md << " |\n";
        const auto& med = medians[static_cast<std::size_t>(map)];
        // Nine fields parted by spaces: level, casual loss with and without the clock, hard mark,
        // casual median, then loss and median for the crowded model and for the scanner. The
        // medians repeat on every line of a map, which gives a level stretch across its 60 levels
        // when plotted.
        dat << n << ' ' << 100 - clock << ' ' << 100 - noClock << ' ' << c[9] << ' ' << med[0] << ' '
            << loss(c, winsColumn(1)) << ' ' << med[1] << ' ' << loss(c, winsColumn(2)) << ' ' << med[2] << '\n';
        // A break in the medians' lines between maps.
        if (n % LEVELS_PER_MAP == 0) dat << '\n';
    }
    // The table goes out first; if that fails, the plot data of the last report stays as it was.
    if (!write(root / "docs" / "levels.md", md.str())) return 1;
    if (!write(root / "docs" / "difficulty.dat", dat.str())) return 1;
    return 0;
}

}  // namespace

// The mode comes first; options and file names may follow in any order. Whatever is not a complete
// option is gathered in `rest`, which only report() is given, as its stats files.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    const std::string mode = args[0];
    fs::path root;
    int from = 1, to = LEVEL_COUNT;
    std::vector<std::string> rest;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // An option in last place has no value to take and falls through to `rest`, so a bare
        // --root leaves `root` empty and ends in usage(). The ++i steps over the value, so it is
        // not read as an argument of its own.
        if (args[i] == "--root" && i + 1 < args.size()) {
            root = args[++i];
        } else if (args[i] == "--levels" && i + 1 < args.size()) {
            // Both numbers are required, so one level is asked for as "7-7"; "7" alone is refused.
            // The bounds are compared only once both have been read.
            if (std::sscanf(args[++i].c_str(), "%d-%d", &from, &to) != 2 || from < 1 || to > LEVEL_COUNT || from > to) {
                std::cerr << "mahjong-levelgen: --levels \"" << args[i] << "\" is not a range A-B within 1-600\n";
                return 2;
            }
        } else {
            rest.push_back(args[i]);
        }
    }
    if (root.empty()) return usage();
    if (mode == "make") return make(root, from, to);
    // maps() and report() are not given the range: each needs the complete set of levels.
    if (mode == "maps") return maps(root);
    if (mode == "check") return check(root, from, to);
    if (mode == "report") return report(root, rest);
    if (mode == "players") return players(root, from, to);
    return usage();
}
