// The rules of a turn: matching, item tiles, the end of a turn and the no-move test.

#include "rules/LevelAttempt.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "board/LevelValidation.h"

namespace Mahjong::Gameplay {


using Data::WrappedType;

// Outside level 1 a level without bears, honey, golden or normal tiles gives 0, and CalculateStars
// then grants three stars for whatever score.
float MaxScoreOf(const Data::LevelData& level, int levelNumber) {
    if (levelNumber == 1) return static_cast<float>(LEVEL_1_MAX_SCORE);
    const int points = 2 * (DEFAULT_SCORE_BEAR_CLOTH * (level.countBears + level.countCloth + level.countGold) +
                            DEFAULT_SCORE_EACH_TILE * level.countNormal);
    return static_cast<float>(points);
}

int AddToScore(int score, int points) {
    // The sum is made in 64 bits, so that two large ints cannot overflow before the clamp;
    // negative points lower the score, but not below 0.
    const long long sum = static_cast<long long>(score) + points;
    return static_cast<int>(std::clamp<long long>(sum, 0, MAX_SCORE));
}

// Each limit belongs to the higher rank: with a maximum of 200, a score of 99 earns no star, 100
// one, 150 two and 200 three. A maximum of 0 or less returns early, which also avoids the division
// by zero.
int CalculateStars(int score, float maxScore) {
    if (maxScore <= 0) return 3;
    const double ratio = static_cast<double>(score) / static_cast<double>(maxScore);
    if (ratio >= 1.0) return 3;
    if (ratio >= 0.75) return 2;
    if (ratio >= 0.5) return 1;
    return 0;
}

std::array<int, 3> StarThresholds(float maxScore) {
    std::array<int, 3> at{};
    // Each search starts one below the rounded-up limit and steps up until CalculateStars agrees,
    // so the two cannot differ through rounding. For a maximum of 250, two stars start at 187.5,
    // rounded up to 188; the search tries 187 (0.748, one star) and settles on 188. These
    // fractions must stay equal to the limits in CalculateStars.
    const double fractions[3] = {0.5, 0.75, 1.0};
    for (int i = 0; i < 3; ++i) {
        // The smallest whole score that earns i + 1 stars.
        int s = std::max(0, static_cast<int>(std::ceil(static_cast<double>(maxScore) * fractions[i])) - 1);
        while (CalculateStars(s, maxScore) < i + 1) ++s;
        at[static_cast<std::size_t>(i)] = s;
    }
    return at;
}

// Whatever is left on the board pays the same, item tiles included; only blocks pay nothing.
int EndGameBonus(const BoardData& board) {
    int count = 0;
    for (const auto& tile : board.tilesList())
        if (tile && tile->type != TileType::block) ++count;
    return DEFAULT_ENDGAME_SCORE_EACH_TILE * count;
}

int BearAndHoneyBonus(int bearsFreed, int honeyTilesPacked) {
    return DEFAULT_SCORE_BEAR_CLOTH * (bearsFreed + honeyTilesPacked);
}

// maxCloth_ keeps the honey count of the level's start, because the counter itself falls during
// play.
LevelAttempt::LevelAttempt(BoardData dealtBoard, std::vector<GameCondition> goals, GoalCounters start)
    : board_(std::move(dealtBoard)), goals_(std::move(goals)), counters_(start), maxCloth_(start.totalCloth) {}

LevelAttempt LevelAttempt::FromLevel(const Data::LevelData& level, int levelNumber) {
    BoardData board;
    if (level.rawDataTileList) board.ParseRawData(*level.rawDataTileList);
    // Values are dealt only after the raw list has put the tiles on the board; a level without a
    // raw list gives an attempt with an empty board.
    board.AssignValuesToTiles(levelNumber, false);
    return FromDealtLevel(level, std::move(board));
}

LevelAttempt LevelAttempt::FromDealtLevel(const Data::LevelData& level, BoardData dealtBoard) {
    std::vector<GameCondition> goals;
    // Only the kinds of goal are kept. The targets are dropped, since the counters below start
    // from the level's own tile counts and are played down to zero.
    for (const auto& [goal, target] : level.gameConditions) goals.push_back(goal);
    GoalCounters start;
    start.totalNormalAndWrappedTiles = level.countNormal;
    start.totalBear = level.countBears;
    start.totalGold = level.countGold;
    start.totalLuggage = level.countLuggage;
    start.totalCloth = level.countCloth;
    return LevelAttempt(std::move(dealtBoard), std::move(goals), start);
}

// Goals and the starting honey count are not part of the state; Restore takes them from the level
// again, so a state is only of use together with the level it came from.
AttemptState LevelAttempt::Capture() const {
    AttemptState state;
    state.tiles.reserve(board_.TileCount());
    for (const auto& tile : board_.tilesList()) state.tiles.push_back(tile->ToRawData());
    state.counters = counters_;
    state.status = status_;
    return state;
}

// Rebuilds an attempt from a captured state, or gives nothing and the first problem in *error. The
// tiles are checked one by one against the level, then the counters against the level and the
// rebuilt board, then the status. The attempt is made only after the last check, so a caller never
// gets a partly restored one.
std::optional<LevelAttempt> LevelAttempt::Restore(const Data::LevelData& level, const AttemptState& state,
                                                  std::string* error) {
    auto fail = [&](std::string problem) -> std::optional<LevelAttempt> {
        if (error) *error = std::move(problem);
        return std::nullopt;
    };
    // This attempt is made only for its goals and starting counters; the board to restore is built
    // separately below.
    LevelAttempt fresh = FromDealtLevel(level, level.parsedBoardData);
    BoardData board;
    for (std::size_t i = 0; i < state.tiles.size(); ++i) {
        const Data::RawTileRecord& raw = state.tiles[i];
        // This text is made before the size check, so the record is written out only when it has
        // the full size.
        const std::string where = "tile " + std::to_string(i) + " " +
                                  (raw.size() == Data::RAW_RECORD_SIZE ? Data::TileRecordText(raw) : std::string());
        if (raw.size() != Data::RAW_RECORD_SIZE) return fail("tile " + std::to_string(i) + " does not have 6 elements");
        if (const auto problem = Data::CheckTileRecord(raw)) return fail(where + " " + *problem);
        if (raw[5] < 0 || raw[5] > static_cast<int>(Data::WrappedType::DoubleWrapped))
            return fail(where + " has an unknown wrap");
        // Tiles only leave a board; the one change of kind is a booster's, which makes a
        // normal tile a star or bomb tile before play. Each stands where the level has
        // the same tile, with the level's wrap.
        const TilePtr original = level.parsedBoardData.GetTile(Data::CellKey(raw[0], raw[1], raw[2]));
        const auto kind = static_cast<TileType>(raw[3]);
        // The lookup uses one key made from three coordinates; comparing them again makes sure
        // that the tile found stands at exactly this layer, x and y.
        if (!original || original->layerIndex != raw[0] || original->x != raw[1] || original->y != raw[2])
            return fail(where + " is not a tile of this level");
        const bool boosted = original->type == TileType::normal && (kind == TileType::star || kind == TileType::bomb);
        if (kind != original->type && !boosted)
            return fail(where + " is a " + std::string(Data::TileTypeName(kind)) + " where the level has a " +
                        std::string(Data::TileTypeName(original->type)));
        // The value in raw[4] is not held against the level, as values are dealt for an attempt
        // and change with a shuffle or a Bee booster. The wrap does not change in play, so it must
        // be equal.
        if (raw[5] != static_cast<int>(original->wrappedType)) return fail(where + " is not wrapped as in the level");
        auto tile = std::make_shared<TileData>(raw[0], raw[1], raw[2], kind, raw[4]);
        tile->wrappedType = static_cast<Data::WrappedType>(raw[5]);
        if (!board.addTile(tile)) return fail(where + " lies on another tile");
    }
    const GoalCounters& start = fresh.counters_;
    const GoalCounters& c = state.counters;
    // Play only lowers the counters and stops at zero, so each must lie between 0 and its starting
    // number.
    const auto within = [](int value, int most) { return value >= 0 && value <= most; };
    if (!within(c.totalNormalAndWrappedTiles, start.totalNormalAndWrappedTiles) ||
        !within(c.totalBear, start.totalBear) || !within(c.totalGold, start.totalGold) ||
        !within(c.totalLuggage, start.totalLuggage) || !within(c.totalCloth, start.totalCloth))
        return fail("a goal counter is outside what the level starts with");

    // What play leaves of a level can still be won: tiles leave in pairs or one by one as
    // their kind does, and each counter counts what is on the board.
    if (board.TileCount() == 0) return fail("no tile is left on the board");
    const auto onBoard = board.CountEveryTileByType();
    const int normal = onBoard.at(TileType::normal), gold = onBoard.at(TileType::gold);
    const int bears = onBoard.at(TileType::smallBear) + onBoard.at(TileType::bigBear) + onBoard.at(TileType::bigBear2);
    if (const auto unpaired = Data::UnpairedNormalTiles(board, false)) return fail(*unpaired);
    if (gold % 2 != 0) return fail(std::to_string(gold) + " golden tiles cannot all be paired");
    if (c.totalBear != bears) return fail("the bear counter is not the number of bears on the board");
    if (c.totalGold != gold) return fail("the golden counter is not the number of golden tiles on the board");
    if (c.totalCloth != onBoard.at(TileType::cloth))
        return fail("the honey counter is not the number of honey tiles on the board");
    // This is an upper limit and not an equality, because a Bee booster lowers the counter while
    // its tiles stay on the board as normal tiles. Above the limit the goal could not be reached:
    // each pair takes two from both sides, so something would remain on the counter when the last
    // pair is gone.
    if (c.totalNormalAndWrappedTiles > normal + gold)
        return fail("the normal-tile counter is above the tiles left to pair");
    if (state.status != AttemptStatus::Playing && state.status != AttemptStatus::NoMoreMoves)
        return fail("the attempt is over already");
    // The constructor gets the starting counters so that maxCloth_ is that of the whole level; the
    // saved counters replace them afterwards.
    LevelAttempt attempt(std::move(board), fresh.goals_, start);
    attempt.counters_ = c;
    attempt.status_ = state.status;
    return attempt;
}

bool LevelAttempt::HasGoal(GameCondition goal) const {
    return std::find(goals_.begin(), goals_.end(), goal) != goals_.end();
}

int LevelAttempt::luggageTileID() const {
    for (const auto& tile : board_.tilesList()) {
        if (tile->type == TileType::luggage) return tile->ID;
    }
    return -1;
}

// Stops at zero, because golden pairs and boosters also draw on the normal-tile counter and may
// ask for more than it still holds.
void LevelAttempt::lower(int& counter, int amount) { counter = std::max(counter - amount, 0); }

TouchCheck LevelAttempt::CheckTouch(int tileID) const {
    TouchCheck check;
    const TilePtr tile = board_.GetTile(tileID);
    if (!tile) return check;
    if (!board_.checkTileIsFree(tileID, check.collidedTiles)) {
        check.kind = TouchKind::Blocked;
        return check;
    }
    // The free test writes to this list as well; it is emptied so that only a blocked touch
    // reports tiles in the way.
    check.collidedTiles.clear();
    if (tile->type == TileType::normal || tile->type == TileType::gold) {
        check.kind = TouchKind::Selectable;
    } else if (Data::IsItemTileType(tile->type)) {
        check.kind = TouchKind::ItemTile;
    } else {
        check.kind = TouchKind::Inert;
    }
    return check;
}

// Holds the checks a player's choice needs and MatchTiles leaves out: both tiles must be free and
// of a selectable type. One tile given twice is refused first, since it would otherwise be
// compared with itself.
bool LevelAttempt::CanMatch(int tileID1, int tileID2) const {
    if (tileID1 == tileID2) return false;
    const TilePtr a = board_.GetTile(tileID1);
    const TilePtr b = board_.GetTile(tileID2);
    if (!a || !b) return false;
    const auto selectable = [](const TileData& t) { return t.type == TileType::normal || t.type == TileType::gold; };
    return selectable(*a) && selectable(*b) && isFree(*a) && isFree(*b) && BoardData::isMatchedPair(*a, *b);
}

// Does not test whether the tiles are free. Play asks CanMatch first for a chosen pair, while the
// bombs pass pairs from PairsForBomb directly. A refused pair leaves board and counters as they
// were.
MatchResult LevelAttempt::MatchTiles(int tileID1, int tileID2) {
    MatchResult result;
    if (tileID1 == tileID2) return result;
    const TilePtr a = board_.GetTile(tileID1);
    const TilePtr b = board_.GetTile(tileID2);
    if (!a || !b || !BoardData::isMatchedPair(*a, *b)) return result;
    result.matched = true;
    // The result holds the tile pointers, so the caller can still use both tiles after they leave
    // the board.
    result.tile1 = a;
    result.tile2 = b;
    result.golden = a->type == TileType::gold;
    result.matchScore = result.golden ? 2 * DEFAULT_SCORE_GOLDTILE_MATCH : 2 * DEFAULT_SCORE_EACH_TILE;
    if (result.golden) lower(counters_.totalGold, 2);
    // Every pair counts against the normal-tile goal, golden pairs included.
    lower(counters_.totalNormalAndWrappedTiles, 2);
    board_.RemoveTile(tileID1);
    board_.RemoveTile(tileID2);
    return result;
}

std::vector<std::pair<TilePtr, TilePtr>> LevelAttempt::PairsForBomb(int pairs) const {
    const std::vector<TilePtr> flat = board_.getMatchTiles(false);
    std::vector<std::pair<TilePtr, TilePtr>> result;
    // The list is read two entries at a time, and an odd last tile is left out. The result can
    // hold fewer pairs than asked for.
    for (std::size_t i = 0; i + 1 < flat.size() && static_cast<int>(result.size()) < pairs; i += 2) {
        // The board's pair list groups by value key alone, so a golden tile and a normal
        // tile of one value can come out together; that is no pair, and it is skipped.
        if (BoardData::isMatchedPair(*flat[i], *flat[i + 1])) result.emplace_back(flat[i], flat[i + 1]);
    }
    return result;
}

// Only takes the tile off the board; what a bomb tile does and the end of the turn are left to
// Play.
ItemTileResult LevelAttempt::RemoveItemTile(int tileID) {
    ItemTileResult result;
    const TilePtr tile = board_.GetTile(tileID);
    if (!tile || !Data::IsItemTileType(tile->type) || !isFree(*tile)) return result;
    board_.RemoveTile(tileID);
    result.removed = true;
    result.tile = tile;
    result.type = tile->type;
    return result;
}

// Closes a turn in a fixed order: bears leave, honey leaves, the bag follows the last honey, then
// the wraps, the win and the remaining moves are judged on what is left. Each step relies on the
// removals before it. Bears or honey leave only if the level has the goal for them.
EndTurnResult LevelAttempt::OnEndTurn() {
    EndTurnResult result;
    std::vector<TilePtr> freeTiles = board_.getFreeTiles(false);

    // Freeing one bear can free others; each pass takes the bears free at its start.
    const auto sweep = [&](auto isKind, std::vector<TilePtr>& taken, int& counter) {
        while (true) {
            bool removed = false;
            for (const auto& tile : freeTiles) {
                if (!isKind(tile->type)) continue;
                board_.RemoveTile(tile->ID);
                taken.push_back(tile);
                lower(counter, 1);
                removed = true;
            }
            if (!removed) break;
            // The list is replaced only after the loop over it has ended. If bear A holds bear B
            // in place, the first pass takes A, the second takes B, and a third finds none and
            // ends the sweep with an up-to-date list.
            freeTiles = board_.getFreeTiles(false);
        }
    };
    if (HasGoal(GameCondition::rescueBear)) {
        sweep(Data::IsBearType, result.freedBears, counters_.totalBear);
        if (!result.freedBears.empty()) result.playsAnimation = true;
    }
    if (HasGoal(GameCondition::luggage)) {
        result.playsAnimation = true;
        // Starts from the free list the bear sweep left, so honey uncovered by a bear goes in the
        // same turn. A bear uncovered by honey waits for the next end of turn.
        sweep([](TileType t) { return t == TileType::cloth; }, result.collectedCloth, counters_.totalCloth);
        // Needing honey collected in this very turn keeps the bag step from running again on later
        // turns, when the counter is still zero.
        if (!result.collectedCloth.empty() && counters_.totalCloth <= 0) {
            counters_.totalLuggage = 0;
            const int bag = luggageTileID();
            if (bag >= 0) result.packedLuggage = board_.RemoveTile(bag);
        }
    }
    result.bonusScore = BearAndHoneyBonus(static_cast<int>(result.freedBears.size()),
                                          static_cast<int>(result.collectedCloth.size()));
    result.wraps = refreshWrappedTiles();

    // The no-move test looks at the last free list computed above: tiles freed by the
    // honey bag leaving count from the next turn on.
    result.won = checkEndGameWin();
    // The win comes first, as a won board often has few free tiles and would otherwise be taken
    // for one without moves.
    if (result.won) {
        status_ = AttemptStatus::Won;
    } else if (freeTiles.size() <= 1) {
        result.offer = NoMoveOffer::Bomb;
    } else if (!checkMoveAvailable(freeTiles)) {
        // With no pair among them, seven free tiles bring the shuffle offer and six the bomb.
        result.offer = freeTiles.size() > 6 ? NoMoveOffer::Shuffle : NoMoveOffer::Bomb;
    }
    // The status can also go back from NoMoreMoves to Playing here, as when a bomb item has opened
    // new moves.
    if (!result.won) status_ = result.offer == NoMoveOffer::None ? AttemptStatus::Playing : AttemptStatus::NoMoreMoves;
    result.freeTiles = std::move(freeTiles);
    return result;
}

// All goals must be met together. The time limit is passed over here, so a level with that goal
// alone, or with none, counts as won at its first end of turn.
bool LevelAttempt::checkEndGameWin() const {
    for (const GameCondition goal : goals_) {
        switch (goal) {
            case GameCondition::rescueBear:
                if (counters_.totalBear > 0) return false;
                break;
            case GameCondition::normal:
                if (counters_.totalNormalAndWrappedTiles > 0) return false;
                break;
            case GameCondition::collectGold:
                if (counters_.totalGold > 0) return false;
                break;
            case GameCondition::luggage:
                if (counters_.totalCloth > 0) return false;
                break;
            case GameCondition::timeLimit:
                break;
        }
    }
    return true;
}

bool LevelAttempt::checkMoveAvailable(const std::vector<TilePtr>& listFreeTiles) {
    // Any two free golden tiles are a move, as are two free normal tiles of one matching
    // group, whatever lies between them in value order.
    std::vector<const TileData*> candidates;
    for (const auto& tile : listFreeTiles) {
        // A free item tile is a move by itself, so no pair is needed.
        if (Data::IsItemTileType(tile->type)) return true;
        if (tile->type == TileType::normal || tile->type == TileType::gold) candidates.push_back(tile.get());
    }
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        for (std::size_t j = i + 1; j < candidates.size(); ++j) {
            if (BoardData::isMatchedPair(*candidates[i], *candidates[j])) return true;
        }
    }
    return false;
}

// Must run after the turn's removals, as the open sides depend on which neighbours are still
// there.
std::vector<WrapSides> LevelAttempt::refreshWrappedTiles() const {
    std::vector<WrapSides> wraps;
    for (const auto& tile : board_.getWrappedTiles()) {
        WrapSides sides;
        sides.tileID = tile->ID;
        board_.checkOpenSideOfTile(tile->ID, sides.openLeft, sides.openRight, sides.openTop, sides.openBottom,
                                   sides.openAbove);
        wraps.push_back(sides);
    }
    return wraps;
}

void LevelAttempt::shuffleBoard() {
    board_.ReassignValuesToTiles();
    // Play accepts moves only while the status is Playing, so without this the shuffled board
    // could not be played. A won attempt stays won.
    if (status_ == AttemptStatus::NoMoreMoves) status_ = AttemptStatus::Playing;
}

// ReplaceTilesForBoosters already calls this for the tiles it changes; a second call for the same
// tiles would lower the goal twice.
void LevelAttempt::OnTilesReplacedBeforeStart(int count) { lower(counters_.totalNormalAndWrappedTiles, count); }

std::vector<TilePtr> LevelAttempt::ReplaceTilesForBoosters(const std::vector<ItemType>& boosters) {
    std::vector<TilePtr> replaced;
    for (ItemType item : boosters) {
        if (item != ItemType::ComboTile && item != ItemType::BombTile && item != ItemType::Bee) continue;
        // The pairs are fetched again for each booster, because the one before may have changed
        // the kind or value of some tiles.
        std::vector<TilePtr> pairs = board_.getMatchTiles(true);
        // Leaving out bee tiles keeps a second Bee from choosing them again, and golden tiles must
        // stay as they are for the golden goal.
        std::erase_if(pairs, [](const TilePtr& t) {
            return t->value == BoardData::BEE_TILE_VALUE || t->type == TileType::gold;
        });
        // Counts pairs, not tiles: a Bee changes up to 12 tiles, the others up to 4. With only 9
        // tiles left in the list a Bee takes 4 pairs and leaves one tile over.
        const int k = std::min(item == ItemType::Bee ? 6 : 2, static_cast<int>(pairs.size() / 2));
        for (int i = 0; i < k; ++i) {
            for (const TilePtr& t : {pairs[2 * i], pairs[2 * i + 1]}) {
                if (item == ItemType::ComboTile) {
                    t->type = TileType::star;
                    t->value = 0;
                } else if (item == ItemType::BombTile) {
                    t->type = TileType::bomb;
                    t->value = 0;
                } else {
                    // The type stays normal, so bee tiles are still matched as pairs; star and
                    // bomb tiles become item tiles that are played one at a time.
                    t->value = BoardData::BEE_TILE_VALUE;
                }
                replaced.push_back(t);
            }
        }
    }
    if (!replaced.empty()) OnTilesReplacedBeforeStart(static_cast<int>(replaced.size()));
    return replaced;
}

// Applies the same rules as CanMatch and RemoveItemTile, so Play accepts each of these moves while
// the status is Playing. Item tiles come first, and each pair is listed once, the tile earlier in
// the free list leading. The status itself is not looked at.
std::vector<Move> LevelAttempt::AvailableMoves() const {
    std::vector<Move> moves;
    std::vector<TilePtr> selectable;
    for (const auto& tile : board_.getFreeTiles(false)) {
        if (Data::IsItemTileType(tile->type)) {
            moves.push_back(Move::ItemTile(tile->ID));
        } else if (tile->type == TileType::normal || tile->type == TileType::gold) {
            selectable.push_back(tile);
        }
    }
    for (std::size_t i = 0; i < selectable.size(); ++i) {
        for (std::size_t j = i + 1; j < selectable.size(); ++j) {
            if (BoardData::isMatchedPair(*selectable[i], *selectable[j])) {
                moves.push_back(Move::Pair(selectable[i]->ID, selectable[j]->ID));
            }
        }
    }
    return moves;
}

// Plays one move and closes the turn. A move that is refused returns with accepted false and
// leaves the attempt unchanged.
TurnResult LevelAttempt::Play(const Move& move) {
    TurnResult turn;
    if (status_ != AttemptStatus::Playing) return turn;
    if (move.IsItemTile()) {
        turn.item = RemoveItemTile(move.tile1);
        if (!turn.item.removed) return turn;
        if (turn.item.type == TileType::bomb) {
            // The pairs are chosen in full before the first is matched, so removing tiles does not
            // disturb the choice; the bomb tile itself has already left the board.
            for (const auto& [a, b] : PairsForBomb(BOMB_TILE_PAIRS)) turn.matches.push_back(MatchTiles(a->ID, b->ID));
        }
    } else {
        if (!CanMatch(move.tile1, move.tile2)) return turn;
        turn.matches.push_back(MatchTiles(move.tile1, move.tile2));
    }
    turn.accepted = true;
    // Runs once after the last match, so everything a bomb uncovers is handled as one turn.
    turn.endTurn = OnEndTurn();
    return turn;
}

TurnResult LevelAttempt::UseBombItem() {
    TurnResult turn;
    // Unlike Play, this also works when no moves are left, which is when OnEndTurn offers a bomb.
    // The use is accepted and ends a turn even if no pair was found.
    if (status_ == AttemptStatus::Won) return turn;
    for (const auto& [a, b] : PairsForBomb(BOMB_ITEM_PAIRS)) turn.matches.push_back(MatchTiles(a->ID, b->ID));
    turn.accepted = true;
    turn.endTurn = OnEndTurn();
    return turn;
}

}  // namespace Mahjong::Gameplay
