#pragma once
// Making one level: which rules it uses (the introductions at their levels, mixes after),
// its size, layers, time limit and hard mark, the difficulty it aims at on the curve of its
// map, a layout from the shape families, the special tiles placed on it, and the checks it
// must pass: the level checks, every tile playable, the honey bag's capacity, and at least
// 98 of 100 deals winnable by the solver. Of the layouts that pass, the one whose measured
// difficulty for three model players comes closest to the aim is kept; a timed level's
// limit is set from their finishing times. Everything is drawn from generators seeded by
// the level number, so a run is repeatable.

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

// The levels that teach a rule (their tutorials run on them), in order.
inline constexpr int TUTORIAL_LEVELS[] = {Intro::FIRST_BOARD, Intro::BEARS,          Intro::ITEMS_TUTORIAL,
                                          Intro::SEASONS_FLOWERS, Intro::ITEM_TILES, Intro::TIME_LIMIT,
                                          Intro::GOLD,        Intro::BEES,           Intro::WRAPPED,
                                          Intro::STAR,        Intro::DOUBLE_WRAPPED, Intro::HONEY,
                                          Intro::WALLS};
bool IsTutorialLevel(int level);
// A tutorial level or one of the two after it: these stay gentle.
bool IsGentleLevel(int level);
// Every tenth level is hard, but none right after a tutorial: on the first map the hard
// levels are 20, 28, 40, 50 and 60.
bool IsHardLevel(int level);
// Past the first map, the level after a hard one and the fifth of each wave are breathers:
// no clock, a low aim.
bool IsBreatherLevel(int level);
// The difficulty a level aims at: each map's middle a step above the last, waves of ten
// levels that climb to a hard level and fall back to a breather after it, the gentle
// levels low.
int TargetDifficulty(int level);
// The middle of a map's curve (0-based map).
int MapMiddleDifficulty(int map);

// --- The players ------------------------------------------------------------------
// Three models of a player who buys nothing, each playing the game's own deal of seeds
// 1..CHECK_DEALS. Each touches a free item tile when it sees one and, stuck, uses the one
// shuffle or bomb the end of the turn offers (once, from the level where the in-game items
// unlock). The clock counts what the game's timer counts: it starts at the first touch and
// runs only while the game waits for a touch, so the bear and honey animations and the
// item popups cost nothing, and a time tile gives its minute back.
//
// The casual player takes any free pair at random. It looks for a pair longer while many
// tiles are on the board and when few pairs are free, varied from move to move and from
// player to player.
inline constexpr double TAP_SECONDS = 0.7;              // the demo's two taps and its wait after a move
inline constexpr double LOOK_SECONDS = 1.0;             // finding a pair on a tiny board
inline constexpr double LOOK_SECONDS_PER_TILE = 0.025;  // scanning each tile on the board
inline constexpr double SEARCH_SECONDS = 2.5;           // divided by the number of free pairs
// The crowded player also takes any free pair at random, but compares the free faces with
// each other: its look grows with the free tiles in view.
inline constexpr double CROWD_LOOK_SECONDS = 0.9;
inline constexpr double CROWD_SECONDS_PER_FREE_TILE = 0.14;
// The serial scanner reads the free tiles in rows, top to bottom and left to right, the top
// layer first, keeping the last few faces in mind; it takes the first pair it notices. When
// a pass ends without one (the partner was forgotten) it reads again keeping twice as many.
inline constexpr double SCAN_SECONDS_PER_TILE = 0.22;
inline constexpr int SCAN_MEMORY = 4;
inline constexpr double TIME_TILE_SECONDS = 60.0;  // what a time tile adds
// The quickest pace a limit asks for: a player who sees every pair at once.
inline constexpr double FAST_PAIR_SECONDS = 1.5;
// How much slower a player may be than a model's own players and still win the median
// ordinary level of the early maps more often than not.
inline constexpr double SLOW_PLAYER = 1.25;

enum class PlayerModel { Casual, Crowded, Scanner };
inline constexpr int PLAYER_MODELS = 3;
inline constexpr PlayerModel ALL_PLAYER_MODELS[PLAYER_MODELS] = {PlayerModel::Casual, PlayerModel::Crowded,
                                                                  PlayerModel::Scanner};
const char* PlayerModelName(PlayerModel model);

struct PlayerRun {
    bool won = false;      // without a clock
    double seconds = 0;    // the limit it would have needed (time tiles' minutes taken off)
};
using CasualRun = PlayerRun;
// One run per deal, seeds 1..CHECK_DEALS, dealt as the game deals them.
std::vector<PlayerRun> PlayAs(PlayerModel model, int levelNumber, const Mahjong::Gameplay::Data::LevelData& level);
inline std::vector<PlayerRun> PlayCasually(int levelNumber, const Mahjong::Gameplay::Data::LevelData& level) {
    return PlayAs(PlayerModel::Casual, levelNumber, level);
}
// Wins against a limit of `timeLimit` seconds (0 or less: no clock) of players `pace`
// times as slow as the runs' own.
int CasualWins(const std::vector<PlayerRun>& runs, int timeLimit, double pace = 1.0);
// The limit, a multiple of five seconds no quicker than FAST_PAIR_SECONDS a pair, that lets
// the casual player win the nearest to `wantedWins` of the runs (the longer limit on a tie).
int TimeLimitFor(const std::vector<PlayerRun>& runs, int wantedWins, int pairs);
// The quickest limit TimeLimitFor may choose for a board of `pairs` pairs.
int QuickestLimit(int pairs);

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
    int targetDifficulty = 0;
    // A tutorial level keeps the first layout that passes the checks.
    bool firstThatPasses = false;
    // A breather (the level after a hard one, and the middle of a wave) has no clock: it
    // takes the layout nearest its low aim.
    bool breather = false;
    int targetTiles = 20;
    int maxLayers = 2;
    Family family = Family::Pyramid;
    Features features;
};

// The curve's bounds for every player model: an ordinary level is lost in at most this
// many of 100 deals, and an untimed level, lost only when the board defeats the player,
// in at most half.
inline constexpr int ORDINARY_MOST_LOST = 80;
inline constexpr int UNTIMED_MOST_LOST = 50;
// From the sixth map on, the board alone (without the clock, one shuffle or bomb allowed)
// should defeat the casual player in this many of 100 deals on every level but the gentle
// ones; the clock comes on top.
inline constexpr int BOARD_TASK_FROM_MAP = 5;
inline constexpr int BOARD_DIFFICULTY_AIM = 12;
int BoardDifficultyAim(int level);
// The maps (0-based) whose ordinary levels below the middle of the curve a player
// SLOW_PLAYER times as slow still wins more often than not, so that their median is
// within his reach.
inline constexpr int SLOW_PLAYER_MAPS_FROM = 1, SLOW_PLAYER_MAPS_TO = 5;

Plan MakePlan(int level);

// What the checks measured on a made level.
struct LevelStats {
    int level = 0;
    std::string family;
    int tiles = 0, layers = 0;
    std::string goals;  // "rescueBear=3 collectGold=4"
    int timeLimit = 0;
    int winnable = 0;        // of CHECK_DEALS deals, by the solver
    int casualNoClock = 0;   // of CHECK_DEALS deals, by the casual player, ignoring the clock
    int casualWins = 0;      // of CHECK_DEALS deals, by the casual player within the time limit
    // Of CHECK_DEALS deals, by each model (PlayerModel order): ignoring the clock, within
    // the limit, and within the limit when SLOW_PLAYER times as slow.
    int noClock[PLAYER_MODELS] = {}, wins[PLAYER_MODELS] = {}, slowWins[PLAYER_MODELS] = {};
    int target = -1;         // the difficulty aimed at; -1 when only checked
    bool hard = false;
    int attempts = 0;
    double maxSolveMs = 0;
};

struct Made {
    Mahjong::Gameplay::Data::LevelData level;
    LevelStats stats;
};

// Tries layouts until one passes every check and comes close to the aimed difficulty (or
// keeps the closest of the first few that pass); none after `attempts` tries.
std::optional<Made> MakeLevel(const Plan& plan, int attempts = 80);

// The checks alone, for a level file already made; `problems` tells why it fails.
LevelStats MeasureLevel(int levelNumber, const Mahjong::Gameplay::Data::LevelData& level,
                        std::vector<std::string>& problems, bool stopEarly);

// "normal=72" / "timeLimit=90 rescueBear=3".
std::string GoalsText(const Mahjong::Gameplay::Data::LevelData& level);

}  // namespace LevelGen
