#pragma once
// The rules of one attempt at a level, headless: the dealt board, the level's goals and
// their counters, and what a turn does to them. The gameplay scene, the solver, the demo
// player and the level tools all play through this class, so they cannot disagree about a
// rule. Every operation returns what it changed (tiles removed, bears freed, honey tiles
// packed, wraps refreshed) so that a view can animate it; nothing here knows about time,
// score multipliers, sounds or screens.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardData.h"
#include "board/LevelData.h"
#include "rules/Move.h"
#include "utils/ItemType.h"

namespace Mahjong::Gameplay {

using Data::BoardData;
using Data::TileData;
using Data::TilePtr;
using Data::TileType;

// Points of the rules themselves; the combo multiplier is the scene's business.
inline constexpr int DEFAULT_SCORE_EACH_TILE = 5;
inline constexpr int DEFAULT_SCORE_BEAR_CLOTH = 25;
inline constexpr int DEFAULT_SCORE_GOLDTILE_MATCH = 25;
// Points per tile still on the board (stones apart) when the level is won; no multiplier.
inline constexpr int DEFAULT_ENDGAME_SCORE_EACH_TILE = 25;
// Level 1's three-star score, whatever its board holds.
inline constexpr int LEVEL_1_MAX_SCORE = 70;
// The most a score can hold: far above what the biggest board can score (1440 tiles at 50
// points a pair times the combo's 10, the bonuses and a skip), so a sum never wraps.
inline constexpr int MAX_SCORE = 10'000'000;
// A score with points added, kept within 0..MAX_SCORE.
int AddToScore(int score, int points);

// The score rules of a level, shared by the gameplay scene, the win popup and the tools.
// The three-star score: 2 x (25 x (bears + honey tiles + golden tiles) + 5 x normal tiles),
// counted from the level file; 70 for level 1.
float MaxScoreOf(const Data::LevelData& level, int levelNumber);
// The level a level file is played as when no level number is given (the game's --level-file
// without --level).
inline constexpr int DEFAULT_LEVEL_NUMBER = 1;
// Stars of a won level from its score: 3 at maxScore or more, 2 from 75 %, 1 from 50 %,
// else none (a level with no three-star score gives 3).
int CalculateStars(int score, float maxScore);
// The score needed for 1, 2 and 3 stars, rounded up to whole points.
std::array<int, 3> StarThresholds(float maxScore);
// The bonus of a won board: 25 for each tile left that is not a stone.
int EndGameBonus(const BoardData& board);
// The bonus of an end of turn: 25 for each bear freed and each honey tile packed.
int BearAndHoneyBonus(int bearsFreed, int honeyTilesPacked);

// The bomb item takes up to five pairs, a bomb tile up to two.
inline constexpr int BOMB_ITEM_PAIRS = 5;
inline constexpr int BOMB_TILE_PAIRS = 2;
// The honey bag shows one jar per honey tile it can take; a level holds no more honey tiles.
inline constexpr int HONEY_BAG_JARS = 8;

// The goal counters of an attempt. Decrements stop at 0.
struct GoalCounters {
    int totalNormalAndWrappedTiles = 0;
    int totalBear = 0;
    int totalGold = 0;
    int totalLuggage = 0;
    int totalCloth = 0;
    bool operator==(const GoalCounters&) const = default;
};

// What the end of a turn offers when no move is left.
enum class NoMoveOffer { None, Bomb, Shuffle };

enum class AttemptStatus {
    Playing,      // moves are left (or none has been judged yet)
    Won,          // every goal was met at the last end of turn
    NoMoreMoves,  // the last end of turn found no move; only a bought item goes on
};

// The open sides of one wrapped tile, for its view.
struct WrapSides {
    int tileID = 0;
    bool openLeft = true, openRight = true, openTop = true, openBottom = true, openAbove = true;
    bool operator==(const WrapSides&) const = default;
};

// One pair taken off the board.
struct MatchResult {
    bool matched = false;  // false: refused, nothing changed
    TilePtr tile1, tile2;
    bool golden = false;  // tile1 was golden: 50 points, the golden counter fell
    int matchScore = 0;   // before the combo multiplier
};

// An item tile taken off the board by a touch; its effect is the scene's (bomb: see
// PairsForBomb; time, hint, star: no effect on the board).
struct ItemTileResult {
    bool removed = false;
    TilePtr tile;
    TileType type = TileType::normal;
};

struct EndTurnResult {
    std::vector<TilePtr> freedBears;      // in the order they were freed
    std::vector<TilePtr> collectedCloth;  // in the order they went into the bag
    TilePtr packedLuggage;                // the honey bag, when the last honey tile went in
    bool playsAnimation = false;          // the scene shows the bear or honey animations
    int bonusScore = 0;                   // 25 per bear and honey tile, no multiplier
    std::vector<TilePtr> freeTiles;       // the free tiles the no-move test looked at
    std::vector<WrapSides> wraps;         // the open sides of every wrapped tile now
    bool won = false;
    NoMoveOffer offer = NoMoveOffer::None;
};

// A whole turn as Play runs it: the pairs taken, the item tile touched, the end of turn.
struct TurnResult {
    bool accepted = false;  // false: not a legal move, nothing changed
    std::vector<MatchResult> matches;
    ItemTileResult item;
    EndTurnResult endTurn;
};

// What a touch on a tile would do (the touch handler's free test).
enum class TouchKind { NotOnBoard, Blocked, Selectable, ItemTile, Inert };
struct TouchCheck {
    TouchKind kind = TouchKind::NotOnBoard;
    std::vector<int> collidedTiles;  // the tiles to shake with a blocked tile
};

// What an attempt is made of, to keep a level in play across the end of the process and
// resume it exactly: every tile as it is now (kind, value and wrap, in board order), the
// goal counters and the status.
struct AttemptState {
    std::vector<Data::RawTileRecord> tiles;  // [layer, x, y, type, value, wrap]
    GoalCounters counters;
    AttemptStatus status = AttemptStatus::Playing;
    bool operator==(const AttemptState&) const = default;
};

class LevelAttempt {
public:
    // An attempt on a board whose values are dealt already, with the level's goals in
    // their order and the counters' start values.
    LevelAttempt(BoardData dealtBoard, std::vector<GameCondition> goals, GoalCounters start);
    // Builds the board from the level's records and deals it for level `levelNumber` with
    // the process-wide generators, as the gameplay scene's set-up does.
    static LevelAttempt FromLevel(const Data::LevelData& level, int levelNumber);
    // The same with the board already built and dealt (the tools deal with a seed).
    static LevelAttempt FromDealtLevel(const Data::LevelData& level, BoardData dealtBoard);
    // The attempt as it stands, and the attempt of `level` rebuilt from such a state. A
    // state that does not fit the level (a tile where the level has none, a tile off the
    // board or on another, a counter below 0 or above its start) is refused with the
    // reason, so a damaged or stale save never builds a board the level could not have.
    AttemptState Capture() const;
    static std::optional<LevelAttempt> Restore(const Data::LevelData& level, const AttemptState& state,
                                               std::string* error = nullptr);

    BoardData& board() { return board_; }
    const BoardData& board() const { return board_; }
    const std::vector<GameCondition>& goals() const { return goals_; }
    bool HasGoal(GameCondition goal) const;
    const GoalCounters& counters() const { return counters_; }
    AttemptStatus status() const { return status_; }
    int maxCloth() const { return maxCloth_; }
    // The honey bag's ID while it is on the board, else -1.
    int luggageTileID() const;

    // The touch handler's question about one tile.
    TouchCheck CheckTouch(int tileID) const;
    // Whether the two tiles are distinct, on the board, free, normal or golden, and a pair.
    bool CanMatch(int tileID1, int tileID2) const;

    // Takes a pair off the board and counts it (no end of turn). Refused, changing
    // nothing, unless the two tiles are distinct, on the board and form a pair; freedom is
    // not asked, because the bomb takes covered pairs.
    MatchResult MatchTiles(int tileID1, int tileID2);
    // The pairs a bomb takes, highest layers first: at most `pairs` of them.
    std::vector<std::pair<TilePtr, TilePtr>> PairsForBomb(int pairs) const;
    // Takes a free item tile off the board; refused unless it is one.
    ItemTileResult RemoveItemTile(int tileID);
    // The end of a turn: bears freed and honey tiles packed while any are free, the honey
    // bag removed with the last honey tile, wraps refreshed, goals checked, the no-move
    // test.
    EndTurnResult OnEndTurn();
    // Every goal met.
    bool checkEndGameWin() const;
    // The bonus the board left now would score at a win.
    int EndGameBonus() const { return Gameplay::EndGameBonus(board_); }
    // Whether the free tiles hold a move: an item tile, or two tiles that form a pair.
    static bool checkMoveAvailable(const std::vector<TilePtr>& listFreeTiles);
    // The open sides of every wrapped tile, in board order.
    std::vector<WrapSides> refreshWrappedTiles() const;
    // The shuffle: new places for the values on the board. The turn does not end.
    void shuffleBoard();
    // Pre-start boosters turn normal tiles into item or bee tiles: the normal counter falls.
    void OnTilesReplacedBeforeStart(int count);
    // The boosters that change the board before play: each star or bomb booster turns two
    // matching pairs into star or bomb tiles, the bee booster six pairs into bees (never
    // golden tiles or tiles already bees). The normal counter falls by the tiles changed,
    // which are returned in order for the view to show; other boosters are passed over.
    std::vector<TilePtr> ReplaceTilesForBoosters(const std::vector<ItemType>& boosters);

    // Every move a player could make now: free item tiles, then pairs of free tiles.
    std::vector<Move> AvailableMoves() const;
    // One whole turn: a pair matched (or an item tile touched, with a bomb tile's pairs),
    // then the end of the turn. Refused, changing nothing, for a move that is not legal now.
    TurnResult Play(const Move& move);
    // The bomb item: up to five pairs, then the end of the turn.
    TurnResult UseBombItem();

private:
    void lower(int& counter, int amount);
    bool isFree(const TileData& tile) const { return board_.checkTileIsFreeLite(tile); }

    BoardData board_;
    std::vector<GameCondition> goals_;
    GoalCounters counters_;
    int maxCloth_ = 0;
    AttemptStatus status_ = AttemptStatus::Playing;
};

}  // namespace Mahjong::Gameplay
