#pragma once
// Making one level: which rules it uses (the introductions at their levels, mixes after),
// its size, layers, time limit and hard mark, a layout from the shape families, the
// special tiles placed on it, and the checks it must pass: the level checks, every tile
// playable, the honey bag's capacity, and at least 98 of 100 deals winnable by the solver.
// Everything is drawn from generators seeded by the level number, so a run is repeatable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Shapes.h"
#include "board/LevelData.h"

namespace LevelGen {

inline constexpr int LEVEL_COUNT = 600;
inline constexpr int LEVELS_PER_MAP = 60;
inline constexpr int MAP_COUNT = 10;
inline constexpr int CHECK_DEALS = 100;      // seeds 1..100
inline constexpr int REQUIRED_WINNABLE = 98;
// Positions the solver may expand per deal (about a second's search).
inline constexpr std::uint64_t SOLVER_NODE_BUDGET = 250'000;

// The first level of each rule.
namespace Intro {
inline constexpr int FIRST_BOARD = 1, BEARS = 3, ITEMS_TUTORIAL = 5, SEASONS_FLOWERS = 6, ITEM_TILES = 8,
                     TIME_LIMIT = 13, GOLD = 23, BEES = 29, WRAPPED = 32, STAR = 35, DOUBLE_WRAPPED = 61,
                     HONEY = 121, WALLS = 181;
}

struct Features {
    bool timed = false;
    int bears = 0, bigBears = 0, biggerBears = 0;
    int gold = 0;
    int honey = 0;
    int walls = 0;
    int bombTiles = 0, hintTiles = 0, timeTiles = 0, starTiles = 0;
    int wrappedPairs = 0, doubleWrappedPairs = 0;
    bool presetSeasonsFlowers = false;
    int presetBees = 0;
};

struct Plan {
    int level = 1;
    bool hard = false;
    int targetTiles = 20;
    int maxLayers = 2;
    Family family = Family::Pyramid;
    Features features;
};

Plan MakePlan(int level);

// What the checks measured on a made level.
struct LevelStats {
    int level = 0;
    std::string family;
    int tiles = 0, layers = 0;
    std::string goals;  // "rescueBear=3 collectGold=4"
    int timeLimit = 0;
    int winnable = 0;    // of CHECK_DEALS deals, by the solver
    int greedyWins = 0;  // of CHECK_DEALS deals, by the casual player (LevelMaker.cpp)
    bool hard = false;
    int attempts = 0;
    double maxSolveMs = 0;
};

struct Made {
    Mahjong::Gameplay::Data::LevelData level;
    LevelStats stats;
};

// Tries layouts until one passes every check; none after `attempts` tries.
std::optional<Made> MakeLevel(const Plan& plan, int attempts = 80);

// The checks alone, for a level file already made; `problems` tells why it fails.
LevelStats MeasureLevel(int levelNumber, const Mahjong::Gameplay::Data::LevelData& level,
                        std::vector<std::string>& problems, bool stopEarly);

// "normal=72" / "timeLimit=90 rescueBear=3".
std::string GoalsText(const Mahjong::Gameplay::Data::LevelData& level);

}  // namespace LevelGen
