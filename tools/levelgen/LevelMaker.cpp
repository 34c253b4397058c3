#include "LevelMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "board/LevelValidation.h"
#include "board_view/BoardSight.h"
#include "rules/LevelAttempt.h"
#include "player/Constant.h"
#include "rules/Solver.h"
#include "utils/ItemType.h"
#include "utils/RandomUtils.h"

namespace LevelGen {

using namespace Mahjong::Gameplay;
using Data::LevelData;
using Data::RawTileRecord;
using Data::TileType;
using com::tarnwick::utils::Rng;
using Mahjong::Constant;
using Mahjong::ItemType;

namespace {

int below(Rng& rng, int n) { return n <= 0 ? 0 : static_cast<int>(rng.Below(static_cast<std::uint64_t>(n))); }
bool chance(Rng& rng, int percent) { return below(rng, 100) < percent; }

}  // namespace

// --- What a level holds ------------------------------------------------------------

bool IsTutorialLevel(int level) {
    return std::find(std::begin(TUTORIAL_LEVELS), std::end(TUTORIAL_LEVELS), level) != std::end(TUTORIAL_LEVELS);
}

bool IsGentleLevel(int level) {
    return IsTutorialLevel(level) || IsTutorialLevel(level - 1) || IsTutorialLevel(level - 2);
}

bool IsHardLevel(int level) {
    if (level == 28) return true;  // in place of 30, which follows the bees' tutorial at 29
    return level >= 20 && level % 10 == 0 && !IsGentleLevel(level);
}

bool IsBreatherLevel(int level) {
    const int pos = (level - 1) % LEVELS_PER_MAP;
    return level > LEVELS_PER_MAP && !IsGentleLevel(level) && (pos % 10 == 0 || pos % 10 == 4);
}

int MapMiddleDifficulty(int map) {
    // The middle of each map's curve; the first map is for learning. The early maps stay
    // within reach of a slower player (the judge in MakeLevel); the clock presses harder
    // from map 6 on.
    static constexpr int kMapMiddle[MAP_COUNT] = {2, 6, 10, 14, 16, 23, 29, 36, 44, 52};
    return kMapMiddle[std::clamp(map, 0, MAP_COUNT - 1)];
}

int TargetDifficulty(int level) {
    // Within a wave of ten: up and down, climbing to the tenth.
    static constexpr double kWave[10] = {-7, -3, -5, 0, -2, 3, 1, 5, 4, 6};
    const int map = (level - 1) / LEVELS_PER_MAP, pos = (level - 1) % LEVELS_PER_MAP;
    const int wave = pos / 10, inWave = pos % 10;
    const double middle = static_cast<double>(MapMiddleDifficulty(map));
    if (IsTutorialLevel(level)) return 0;
    if (IsGentleLevel(level)) return map == 0 ? 1 : 4;
    if (IsBreatherLevel(level)) return std::clamp(static_cast<int>(std::lround(middle / 3)), 2, 15);
    if (IsHardLevel(level)) return static_cast<int>(std::lround(map == 0 ? 22 + wave : middle + 30 + wave * 1.5));
    if (map == 0)
        return std::clamp(static_cast<int>(std::lround(middle + kWave[inWave] * 0.4 + (wave - 2.5) * 0.6)), 0, 8);
    return std::max(2, static_cast<int>(std::lround(middle + kWave[inWave] + (wave - 2.5) * 1.6)));
}

int BoardDifficultyAim(int level) {
    const int map = (level - 1) / LEVELS_PER_MAP;
    if (map < BOARD_TASK_FROM_MAP || IsGentleLevel(level)) return 0;
    return BOARD_DIFFICULTY_AIM;
}

Plan MakePlan(int level) {
    Plan p;
    p.level = level;
    Rng rng(static_cast<std::uint64_t>(level) * 0x9E3779B1u + 7u);
    const int map = (level - 1) / LEVELS_PER_MAP, pos = (level - 1) % LEVELS_PER_MAP;
    p.hard = IsHardLevel(level);
    p.targetDifficulty = TargetDifficulty(level);
    p.firstThatPasses = IsTutorialLevel(level);
    p.breather = IsBreatherLevel(level);

    // Size: about 20 tiles on the first board, growing through the first map, then each map
    // starting a little easier than the last one ended and climbing again.
    double target = map == 0 ? 24.0 + (level - 1) * 1.35 : std::min(130.0, 72.0 + 9.0 * map) + pos * 0.8;
    target *= 0.92 + 0.16 * below(rng, 100) / 100.0;
    if (p.hard) target *= 1.2;
    p.targetTiles = std::clamp(static_cast<int>(target), 20, 190);
    p.maxLayers = map == 0 ? std::min(7, 2 + level / 12) : std::min(10, 4 + map / 2 + pos / 20);
    if (p.hard) p.maxLayers = std::min(10, p.maxLayers + 2);

    const int families = static_cast<int>(Family::Count);
    p.family = static_cast<Family>((level * 5 + map * 3 + below(rng, 3)) % families);
    if (level < 12) {
        const Family gentle[] = {Family::Pyramid, Family::StepTemple, Family::Honeycomb, Family::Diamond,
                                 Family::Butterfly, Family::BearHead};
        p.family = gentle[level % 6];
    }

    Features& f = p.features;
    // The introductions, exactly at their levels.
    switch (level) {
        case Intro::FIRST_BOARD: p.targetTiles = 20; return p;
        case Intro::BEARS: f.bears = 3; return p;
        case Intro::ITEMS_TUTORIAL: p.targetTiles = std::max(p.targetTiles, 40); return p;
        case Intro::SEASONS_FLOWERS: f.presetSeasonsFlowers = true; return p;
        case Intro::ITEM_TILES: f.bombTiles = 1; f.hintTiles = 1; return p;
        case Intro::TIME_LIMIT: f.timed = true; return p;
        case Intro::GOLD: f.gold = 4; return p;
        case Intro::BEES: f.presetBees = 4; return p;
        case Intro::WRAPPED: f.wrappedPairs = 2; return p;
        case Intro::STAR: f.starTiles = 1; return p;
        case Intro::DOUBLE_WRAPPED: f.doubleWrappedPairs = 2; return p;
        case Intro::HONEY: f.honey = 4; return p;
        case Intro::WALLS: f.walls = 4; return p;
        default: break;
    }
    // Mixes of the rules introduced so far.
    // Hard levels run against the clock; others now and then, and more when their layout
    // alone is too easy for their place on the curve (MakeLevel).
    f.timed = level > Intro::TIME_LIMIT && !p.breather && (p.hard || chance(rng, level < 60 ? 22 : 30));
    int goals = 0;
    // Two goals at once only without a clock and low on the curve: such a level cannot take
    // a clock to reach a higher place.
    const int maxGoals = f.timed || p.targetDifficulty > 25 ? 1 : 2;
    // Golden tiles match one another: taken in a careless order they strand a partner under
    // another, so from the sixth map on most levels have them, as a task of the board.
    const bool boardTask = map >= BOARD_TASK_FROM_MAP;
    if (boardTask && level > Intro::GOLD && chance(rng, 75)) {
        ++goals;
        f.gold = 2 * (2 + below(rng, 3));
    }
    if (level > Intro::BEARS && chance(rng, 35) && goals < maxGoals) {
        ++goals;
        f.bears = 2 + below(rng, 2 + level / 60);
        if (level >= 40 && chance(rng, 40)) f.bigBears = 1;
        if (level >= 90 && chance(rng, 25)) f.biggerBears = 1;
    }
    if (level > Intro::GOLD && f.gold == 0 && chance(rng, 28) && goals < maxGoals) {
        ++goals;
        f.gold = 2 * (1 + below(rng, 3));
    }
    if (level > Intro::HONEY && chance(rng, 35) && goals < maxGoals) {
        ++goals;
        f.honey = 2 + below(rng, std::min(7, 3 + level / 100));
    }
    if (level > Intro::ITEM_TILES && chance(rng, 40)) {
        f.bombTiles = below(rng, 2);
        f.hintTiles = below(rng, 2);
        if (f.timed) f.timeTiles = 1 + below(rng, 2);
        if (level > Intro::STAR) f.starTiles = below(rng, 2);
    }
    // Preset pairs are not part of the deal's pairing, so a few of them only.
    if (level > Intro::WRAPPED && chance(rng, 30)) f.wrappedPairs = 1 + below(rng, 2);
    if (level > Intro::DOUBLE_WRAPPED && f.wrappedPairs < 2 && chance(rng, 22)) f.doubleWrappedPairs = 1;
    if (level > Intro::WALLS && chance(rng, 30)) f.walls = 2 + below(rng, 5);
    return p;
}

// --- Building the records ------------------------------------------------------------

namespace {

struct Rec {
    int layer, x, y;
    TileType type = TileType::normal;
    int value = 0;
    int wrap = 0;
    int w() const { return Data::TileSizeOf(type).width; }
    int h() const { return Data::TileSizeOf(type).height; }
};

class Builder {
public:
    Builder(const Layout& layout, Rng& rng) : rng_(rng) {
        for (const Spot& s : layout.Spots()) recs_.push_back({s.layer, s.x, s.y});
    }

    std::vector<Rec>& recs() { return recs_; }

    bool covers(const Rec& r, int layer, int cx, int cy) const {
        return r.layer == layer && cx >= r.x && cx < r.x + r.w() && cy >= r.y && cy < r.y + r.h();
    }
    bool cellTaken(int layer, int cx, int cy) const {
        for (const Rec& r : recs_) {
            if (covers(r, layer, cx, cy)) return true;
        }
        return false;
    }
    bool anythingAbove(const Rec& r) const {
        for (const Rec& o : recs_) {
            if (o.layer <= r.layer) continue;
            if (o.x < r.x + r.w() && r.x < o.x + o.w() && o.y < r.y + r.h() && r.y < o.y + o.h()) return true;
        }
        return false;
    }
    int indexAt(int layer, int x, int y) const {
        for (std::size_t i = 0; i < recs_.size(); ++i) {
            const Rec& r = recs_[i];
            if (r.layer == layer && r.x == x && r.y == y && r.type == TileType::normal && r.value == 0) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Normal, undecided tiles, those matching `want` first, shuffled.
    std::vector<std::size_t> candidates(bool wantCovered, bool layer0Only) {
        std::vector<std::size_t> first, rest;
        for (std::size_t i = 0; i < recs_.size(); ++i) {
            const Rec& r = recs_[i];
            if (r.type != TileType::normal || r.value != 0 || r.wrap != 0) continue;
            if (layer0Only && r.layer != 0) continue;
            (anythingAbove(r) == wantCovered ? first : rest).push_back(i);
        }
        shuffle(first);
        shuffle(rest);
        first.insert(first.end(), rest.begin(), rest.end());
        return first;
    }

    template <typename T>
    void shuffle(std::vector<T>& v) {
        for (std::size_t n = v.size(); n > 1; --n) std::swap(v[rng_.Below(n)], v[n - 1]);
    }

    // Sets the kind of up to `count` tiles; how many were set.
    int mark(int count, TileType type, bool wantCovered, bool layer0Only) {
        int done = 0;
        for (const std::size_t i : candidates(wantCovered, layer0Only)) {
            if (done >= count) break;
            recs_[i].type = type;
            ++done;
        }
        return done;
    }

    // Open sides of a tile on its own layer: left, right, top, bottom.
    int openSides(const Rec& r) const {
        int open = 0;
        open += !cellTaken(r.layer, r.x - 1, r.y) && !cellTaken(r.layer, r.x - 1, r.y + 1);
        open += !cellTaken(r.layer, r.x + 2, r.y) && !cellTaken(r.layer, r.x + 2, r.y + 1);
        open += !cellTaken(r.layer, r.x, r.y - 1) && !cellTaken(r.layer, r.x + 1, r.y - 1);
        open += !cellTaken(r.layer, r.x, r.y + 2) && !cellTaken(r.layer, r.x + 1, r.y + 2);
        return open;
    }

    // Preset values on tiles with nothing on them; wrapped ones go where the most sides are
    // open already, so that unwrapping them is a task, not a lock.
    int presetValues(const std::vector<int>& values, int wrap) {
        int done = 0;
        std::vector<std::size_t> order = candidates(false, false);
        if (wrap != 0) {
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                const bool ca = anythingAbove(recs_[a]), cb = anythingAbove(recs_[b]);
                if (ca != cb) return cb;
                return openSides(recs_[a]) > openSides(recs_[b]);
            });
        }
        for (const std::size_t i : order) {
            if (done >= static_cast<int>(values.size())) break;
            // Two wrapped tiles in one row would each wait for the other to open.
            bool crowded = false;
            for (const Rec& o : recs_) {
                crowded = crowded ||
                          (wrap != 0 && o.wrap != 0 && o.layer == recs_[i].layer && std::abs(o.y - recs_[i].y) < 2);
            }
            if (crowded) continue;
            recs_[i].value = values[static_cast<std::size_t>(done)];
            recs_[i].wrap = wrap;
            ++done;
        }
        return done;
    }

    // Replaces a block of bw by bh normal tiles on layer 0 by one tile of `type`; when
    // `open` the block must have nothing on it.
    bool replaceBlock(TileType type, int bw, int bh, bool open) {
        std::vector<std::size_t> starts = candidates(!open, true);
        for (const std::size_t s : starts) {
            const Rec origin = recs_[s];
            std::vector<int> parts;
            for (int j = 0; j < bh; ++j) {
                for (int i = 0; i < bw; ++i) parts.push_back(indexAt(0, origin.x + 2 * i, origin.y + 2 * j));
            }
            if (std::find(parts.begin(), parts.end(), -1) != parts.end()) continue;
            if (open) {
                bool clear = true;
                for (const int k : parts) clear = clear && !anythingAbove(recs_[static_cast<std::size_t>(k)]);
                if (!clear) continue;
            }
            std::sort(parts.rbegin(), parts.rend());
            for (const int k : parts) recs_.erase(recs_.begin() + k);
            Rec big{0, origin.x, origin.y, type};
            recs_.push_back(big);
            return true;
        }
        return false;
    }

    // The honey bag: on a 3 by 2 block of tiles with nothing on it, or else on free ground
    // beside the board.
    bool placeBag() {
        if (replaceBlock(TileType::luggage, 3, 2, true)) return true;
        for (int y = 0; y + 4 <= Layout::GRID; ++y) {
            for (int x = 0; x + 6 <= Layout::GRID; ++x) {
                bool clear = true;
                for (int layer = 0; layer < Layout::LAYERS && clear; ++layer) {
                    for (int cx = x; cx < x + 6 && clear; ++cx) {
                        for (int cy = y; cy < y + 4 && clear; ++cy) clear = !cellTaken(layer, cx, cy);
                    }
                }
                if (clear) {
                    recs_.push_back({0, x, y, TileType::luggage});
                    return true;
                }
            }
        }
        return false;
    }

    // Stone walls on the ground layer at the end of a row, one per row, so that every row
    // can still be played from its other end.
    int placeWalls(int count) {
        int done = 0;
        std::vector<std::pair<int, int>> rows;  // (y) of the walls placed
        for (const std::size_t i : candidates(false, true)) {
            if (done >= count) break;
            Rec& r = recs_[i];
            const bool leftOpen = !cellTaken(0, r.x - 1, r.y) && !cellTaken(0, r.x - 1, r.y + 1);
            const bool rightOpen = !cellTaken(0, r.x + 2, r.y) && !cellTaken(0, r.x + 2, r.y + 1);
            if (leftOpen == rightOpen) continue;  // inside a row, or a lone tile
            bool sameRow = false;
            for (const auto& [wy, unused] : rows) sameRow = sameRow || std::abs(wy - r.y) < 3;
            // A wrapped tile needs both sides open: no wall in its row.
            for (const Rec& o : recs_) sameRow = sameRow || (o.layer == 0 && o.wrap != 0 && std::abs(o.y - r.y) < 3);
            if (sameRow) continue;
            r.type = TileType::block;
            rows.emplace_back(r.y, 0);
            ++done;
        }
        return done;
    }

    // Makes the number of normal tiles even by taking away a tile with nothing on it.
    void evenNormals() {
        int normal = 0;
        for (const Rec& r : recs_) normal += r.type == TileType::normal;
        if (normal % 2 == 0) return;
        for (std::size_t i = recs_.size(); i-- > 0;) {
            const Rec& r = recs_[i];
            if (r.type == TileType::normal && r.value == 0 && !anythingAbove(r)) {
                recs_.erase(recs_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    std::vector<RawTileRecord> records() const {
        std::vector<Rec> sorted = recs_;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Rec& a, const Rec& b) {
            return std::tie(a.layer, a.y, a.x) < std::tie(b.layer, b.y, b.x);
        });
        std::vector<RawTileRecord> out;
        for (const Rec& r : sorted) out.push_back({r.layer, r.x, r.y, static_cast<int>(r.type), r.value, r.wrap});
        return out;
    }

private:
    Rng& rng_;
    std::vector<Rec> recs_;
};

// A tutorial's limit: generous, half a minute and five and a half seconds a move.
int tutorialTime(const LevelData& level) {
    const int moves = (level.countNormal + level.countGold) / 2 + 4;
    const double seconds = 30.0 + moves * 5.5;
    return std::max(60, static_cast<int>(std::lround(seconds / 10.0)) * 10);
}

// The first board: a row of ten tiles with a row of ten on it. Only the two ends of the top
// row are free, so the deal's first batch is exactly that pair, whatever the seed: the
// tutorial points at them.
LevelData firstBoard() {
    LevelData level;
    std::vector<RawTileRecord> records;
    for (int layer = 0; layer < 2; ++layer) {
        for (int i = 0; i < 10; ++i) records.push_back({layer, 2 + 2 * i, 10, 1, 0, 0});
    }
    level.rawDataTileList = records;
    level.tutorialTileIds = std::vector<int>{10000 + 2 * 100 + 10, 10000 + 20 * 100 + 10};
    level.CalculateGameConditions();
    return level;
}

double unit(Rng& rng) { return static_cast<double>(rng.Below(1u << 20)) / static_cast<double>(1u << 20); }

// The free tiles a player looks over, in reading order: rows top to bottom, each left to
// right, the top layer first where tiles overlap.
std::vector<TilePtr> readingOrder(const Data::BoardData& board) {
    std::vector<TilePtr> tiles;
    for (const auto& t : board.getFreeTiles(false)) {
        if (t->type == TileType::normal || t->type == TileType::gold || Data::IsItemTileType(t->type))
            tiles.push_back(t);
    }
    std::stable_sort(tiles.begin(), tiles.end(), [](const TilePtr& a, const TilePtr& b) {
        return std::tuple(a->y, a->x, -a->layerIndex) < std::tuple(b->y, b->x, -b->layerIndex);
    });
    return tiles;
}

// The serial scanner's next move and how many faces it read to find it.
std::pair<Move, int> scanForMove(const LevelAttempt& attempt, const std::vector<Move>& moves) {
    const std::vector<TilePtr> tiles = readingOrder(attempt.board());
    const auto isMove = [&](int a, int b) {
        return std::any_of(moves.begin(), moves.end(), [&](const Move& m) {
            return !m.IsItemTile() && ((m.tile1 == a && m.tile2 == b) || (m.tile1 == b && m.tile2 == a));
        });
    };
    int read = 0;
    for (std::size_t memory = SCAN_MEMORY;; memory *= 2) {
        std::vector<int> kept;
        for (const TilePtr& t : tiles) {
            ++read;
            if (Data::IsItemTileType(t->type)) return {Move::ItemTile(t->ID), read};
            for (auto k = kept.rbegin(); k != kept.rend(); ++k) {
                if (isMove(*k, t->ID)) return {Move::Pair(*k, t->ID), read};
            }
            kept.push_back(t->ID);
            if (kept.size() > memory) kept.erase(kept.begin());
        }
        // Every pair is in mind once the memory holds every tile: the moves list is the truth.
        if (memory >= tiles.size()) return {moves.front(), read};
    }
}

// One game of a model (see LevelMaker.h). The casual player's moves are drawn from the
// same generator as they always were, the pace from one of its own, so the clock changes
// no move.
PlayerRun playAs(PlayerModel model, int levelNumber, LevelAttempt attempt, std::uint64_t seed) {
    Rng rng(seed * 0x2545F4914F6CDD1Dull + 1 + static_cast<std::uint64_t>(model) * 0x51ED27u);
    Rng pace(seed * 0x9E3779B97F4A7C15ull + 3);
    const double player = 0.8 + 0.45 * unit(pace);  // some players are quicker than others
    const int itemsFrom = std::max(Constant::LEVEL_UNLOCK_INGAME_ITEM[static_cast<std::size_t>(ItemType::Shuffle)],
                                   Constant::LEVEL_UNLOCK_INGAME_ITEM[static_cast<std::size_t>(ItemType::Bomb)]);
    bool rescueLeft = levelNumber >= itemsFrom;
    NoMoveOffer offer = NoMoveOffer::None;
    PlayerRun run;
    double clock = 0, bonus = 0;
    bool started = false;
    while (attempt.status() != AttemptStatus::Won) {
        if (attempt.status() == AttemptStatus::NoMoreMoves) {
            // Stuck: the popup stops the clock; the one shuffle or bomb it offers is used.
            if (!rescueLeft || offer == NoMoveOffer::None) break;
            rescueLeft = false;
            if (offer == NoMoveOffer::Shuffle) {
                attempt.shuffleBoard();
            } else {
                offer = attempt.UseBombItem().endTurn.offer;
                continue;
            }
        }
        const std::vector<Move> moves = attempt.AvailableMoves();
        if (moves.empty()) break;
        int pairs = 0;
        for (const Move& m : moves) pairs += !m.IsItemTile();
        Move move = moves.front();
        double look = 0;
        const bool itemFirst = moves.front().IsItemTile();
        switch (model) {
            case PlayerModel::Casual: {
                // An item tile stands out; a pair must be found among the faces on the board.
                const double scan = LOOK_SECONDS +
                                    LOOK_SECONDS_PER_TILE * static_cast<double>(attempt.board().TileCount());
                if (!itemFirst) move = moves[rng.Below(moves.size())];
                look = (itemFirst ? 0.5 * scan : scan + SEARCH_SECONDS / std::max(1, pairs)) * (0.6 + 0.8 * unit(pace));
                break;
            }
            case PlayerModel::Crowded: {
                const double free = static_cast<double>(readingOrder(attempt.board()).size());
                if (!itemFirst) move = moves[rng.Below(moves.size())];
                look = (CROWD_LOOK_SECONDS + CROWD_SECONDS_PER_FREE_TILE * free) * (itemFirst ? 0.5 : 1.0) *
                       (0.6 + 0.8 * unit(pace));
                break;
            }
            case PlayerModel::Scanner: {
                const auto [found, read] = scanForMove(attempt, moves);
                move = found;
                look = SCAN_SECONDS_PER_TILE * read * (0.85 + 0.3 * unit(pace));
                break;
            }
        }
        if (started) clock += look * player;  // the clock starts at the first touch
        started = true;
        clock += TAP_SECONDS * (move.IsItemTile() ? 0.5 : 1.0);
        run.seconds = std::max(run.seconds, clock - bonus);
        const auto tile = move.IsItemTile() ? attempt.board().GetTile(move.tile1) : nullptr;
        const bool timeTile = tile && tile->type == TileType::time;
        const TurnResult turn = attempt.Play(move);
        if (!turn.accepted) break;
        if (timeTile) bonus += TIME_TILE_SECONDS;
        offer = turn.endTurn.offer;
    }
    run.won = attempt.status() == AttemptStatus::Won;
    return run;
}

}  // namespace

std::string GoalsText(const LevelData& level) {
    std::string text;
    for (const auto& [goal, target] : level.gameConditions) {
        if (!text.empty()) text += " ";
        text += std::string(GameConditionName(goal)) + "=" + std::to_string(target);
    }
    return text;
}

const char* PlayerModelName(PlayerModel model) {
    switch (model) {
        case PlayerModel::Casual: return "casual";
        case PlayerModel::Crowded: return "crowded";
        case PlayerModel::Scanner: return "scanner";
    }
    return "?";
}

std::vector<PlayerRun> PlayAs(PlayerModel model, int levelNumber, const LevelData& level) {
    std::vector<PlayerRun> runs;
    for (int seed = 1; seed <= CHECK_DEALS; ++seed) {
        com::tarnwick::utils::SeedAllGenerators(static_cast<std::uint64_t>(seed));
        Data::BoardData board = level.parsedBoardData;
        board.AssignValuesToTiles(levelNumber, false);
        runs.push_back(playAs(model, levelNumber, LevelAttempt::FromDealtLevel(level, std::move(board)),
                              static_cast<std::uint64_t>(seed)));
    }
    return runs;
}

int CasualWins(const std::vector<PlayerRun>& runs, int timeLimit, double pace) {
    int wins = 0;
    for (const PlayerRun& r : runs) wins += r.won && (timeLimit <= 0 || r.seconds * pace <= timeLimit);
    return wins;
}

int QuickestLimit(int pairs) { return static_cast<int>(std::ceil((30.0 + FAST_PAIR_SECONDS * pairs) / 5.0)) * 5; }

int TimeLimitFor(const std::vector<PlayerRun>& runs, int wantedWins, int pairs) {
    const int quickest = QuickestLimit(pairs);
    double slowest = 0;
    for (const PlayerRun& r : runs) {
        if (r.won) slowest = std::max(slowest, r.seconds);
    }
    const int longest = std::max(quickest, static_cast<int>(std::ceil(slowest / 5.0)) * 5);
    int best = longest, bestMiss = 1 << 30;
    for (int limit = longest; limit >= quickest; limit -= 5) {
        const int miss = std::abs(CasualWins(runs, limit) - wantedWins);
        if (miss < bestMiss) {
            bestMiss = miss;
            best = limit;
        }
    }
    return best;
}

namespace {

// The checks that need no deal: the level checks, the grid, the bag, goals for every special
// tile, and every tile reachable.
void checkLayout(const LevelData& level, std::vector<std::string>& problems) {
    for (const auto& p : Data::ValidateLevel(level)) problems.push_back(p);
    for (const auto& t : level.parsedBoardData.tilesList()) {
        if (t->x < 0 || t->y < 0 || t->x + t->width > 24 || t->y + t->height > 24 || t->layerIndex > 9) {
            problems.push_back("tile " + std::to_string(t->ID) + " lies outside the 24 by 24 grid or above layer 9");
        }
    }
    if (level.countCloth > HONEY_BAG_JARS) {
        problems.push_back(std::to_string(level.countCloth) + " honey tiles, more than the bag's " +
                           std::to_string(HONEY_BAG_JARS) + " jars");
    }
    // Every special tile must count for a goal, or it would stay on the board for good.
    const auto& goals = level.gameConditions;
    if (level.countBears > 0 && !goals.Contains(GameCondition::rescueBear)) problems.push_back("bears are not a goal");
    if (level.countGold > 0 && !goals.Contains(GameCondition::collectGold) && !goals.Contains(GameCondition::normal)) {
        problems.push_back("golden tiles are not a goal");
    }
    if (level.countCloth > 0 && !goals.Contains(GameCondition::luggage))
        problems.push_back("honey tiles are not a goal");
    // Every tile a player touches must show a fingertip's room of its face whenever it is
    // free: a tall stack beside or below a tile leans over it.
    const Mahjong::Gameplay::BoardGeometry geometry;
    const Mahjong::Gameplay::SightRect fit = Mahjong::Gameplay::FitRectOf(geometry, level.parsedBoardData);
    const float scale = Mahjong::Gameplay::FittedScale(fit.Width(), fit.Height());
    for (const auto& t : level.parsedBoardData.tilesList()) {
        if (!Mahjong::Gameplay::IsTouchedByPlayer(t->type)) continue;
        const float room = Mahjong::Gameplay::LeastFingerRoom(geometry, level.parsedBoardData, *t).side * scale;
        if (room < Mahjong::Gameplay::FINGERTIP_DESIGN_PX) {
            problems.push_back("tile " + std::to_string(t->ID) + " shows only " +
                               std::to_string(static_cast<int>(room)) +
                               " design pixels of its face to a finger when free");
            break;
        }
    }
    // Taking off every free tile again and again must clear all but the stone walls: a
    // tile left over can never be free.
    Data::BoardData board = level.parsedBoardData;
    for (auto free = board.getFreeTiles(false); !free.empty(); free = board.getFreeTiles(false)) {
        for (const auto& t : free) board.RemoveTile(t->ID);
    }
    for (const auto& t : board.tilesList()) {
        if (t->type != TileType::block && t->type != TileType::luggage) {
            problems.push_back("tile " + std::to_string(t->ID) + " (" + std::string(Data::TileTypeName(t->type)) +
                               ") can never be free");
            break;
        }
    }
}

// The solver's check of the 100 deals.
void checkDeals(int levelNumber, const LevelData& level, LevelStats& stats, std::vector<std::string>& problems,
                bool stopEarly) {
    // A budget of positions, not of time, so that the verdicts do not depend on how busy
    // the machine is: a run gives the same levels everywhere.
    SolverOptions options;
    options.maxSeconds = 0;
    options.maxNodes = SOLVER_NODE_BUDGET;
    int failures = 0;
    for (int seed = 1; seed <= CHECK_DEALS; ++seed) {
        com::tarnwick::utils::SeedAllGenerators(static_cast<std::uint64_t>(seed));
        Data::BoardData board = level.parsedBoardData;
        board.AssignValuesToTiles(levelNumber, false);
        if (seed == 1) {
            for (const auto& t : board.tilesList()) {
                if (t->type == TileType::normal && t->value == 0) {
                    problems.push_back("tile " + std::to_string(t->ID) + " can never be free and gets no value");
                    return;
                }
            }
        }
        if (level.tutorialTileIds && level.tutorialTileIds->size() >= 2) {
            const auto a = board.GetTile((*level.tutorialTileIds)[0]), b = board.GetTile((*level.tutorialTileIds)[1]);
            if (!a || !b || !BoardData::isMatchedPair(*a, *b)) {
                problems.push_back("the tutorial's two tiles do not match in deal " + std::to_string(seed));
                return;
            }
        }
        const LevelAttempt attempt = LevelAttempt::FromDealtLevel(level, std::move(board));
        const SolveResult result = Solver::Solve(attempt, options);
        stats.maxSolveMs = std::max(stats.maxSolveMs, result.milliseconds);
        if (!result.verified) problems.push_back("solver line failed on replay in deal " + std::to_string(seed));
        if (result.verdict == SolveVerdict::Winnable) {
            ++stats.winnable;
        } else if (++failures > CHECK_DEALS - REQUIRED_WINNABLE && stopEarly) {
            break;
        }
    }
    if (stats.winnable < REQUIRED_WINNABLE) {
        problems.push_back("only " + std::to_string(stats.winnable) + " of " + std::to_string(CHECK_DEALS) +
                           " deals winnable");
    }
}

// Every model's wins with and without the clock, and a slow player's.
void measurePlayers(int levelNumber, const LevelData& level, LevelStats& stats) {
    for (int m = 0; m < PLAYER_MODELS; ++m) {
        const std::vector<PlayerRun> runs = PlayAs(ALL_PLAYER_MODELS[m], levelNumber, level);
        stats.noClock[m] = CasualWins(runs, 0);
        stats.wins[m] = CasualWins(runs, level.timeCondition);
        stats.slowWins[m] = CasualWins(runs, level.timeCondition, SLOW_PLAYER);
    }
    stats.casualNoClock = stats.noClock[0];
    stats.casualWins = stats.wins[0];
}

LevelStats describe(int levelNumber, const LevelData& level) {
    LevelStats stats;
    stats.level = levelNumber;
    stats.tiles = static_cast<int>(level.parsedBoardData.TileCount());
    for (const auto& t : level.parsedBoardData.tilesList()) stats.layers = std::max(stats.layers, t->layerIndex + 1);
    stats.goals = GoalsText(level);
    stats.timeLimit = level.timeCondition;
    stats.hard = level.isHardLevel;
    return stats;
}

}  // namespace

LevelStats MeasureLevel(int levelNumber, const LevelData& level, std::vector<std::string>& problems, bool stopEarly) {
    LevelStats stats = describe(levelNumber, level);
    checkLayout(level, problems);
    if (!problems.empty()) return stats;
    checkDeals(levelNumber, level, stats, problems, stopEarly);
    measurePlayers(levelNumber, level, stats);
    return stats;
}

namespace {

// One layout of the plan's family and size (the attempt picks the variant), its special
// tiles placed; none when the layout came out too small or odd.
std::optional<LevelData> buildLevel(const Plan& plan, int attempt, std::string& family) {
    Rng rng(static_cast<std::uint64_t>(plan.level) * 1000003u + static_cast<std::uint64_t>(attempt));
    if (plan.level == Intro::FIRST_BOARD) {
        family = "row";
        return firstBoard();
    }
    // A different family every few failures; the size that comes closest to the target.
    // Past the tutorials, some attempts try the board a little smaller or larger, or a
    // layer more or less, so that there are layouts to choose from for the curve.
    const int families = static_cast<int>(Family::Count);
    const Family fam = static_cast<Family>((static_cast<int>(plan.family) + attempt / 3 * 5) % families);
    family = FamilyName(fam);
    int targetTiles = plan.targetTiles, maxLayers = plan.maxLayers;
    if (!plan.firstThatPasses && attempt % 3 != 0) {
        static constexpr double kScale[] = {0.85, 1.15, 1.3, 0.75};
        static constexpr int kLayers[] = {0, 1, 2, -1};
        const int k = (attempt / 3 + attempt % 3) % 4;
        targetTiles = std::clamp(static_cast<int>(targetTiles * kScale[k]), 20, 190);
        maxLayers = std::clamp(maxLayers + kLayers[k], 2, 10);
    }
    Layout best;
    int bestDiff = 1 << 30;
    for (int s = 1; s <= 24; ++s) {
        Layout l = MakeShape(fam, s, maxLayers, static_cast<std::uint64_t>(attempt));
        const int diff = std::abs(static_cast<int>(l.Size()) - targetTiles);
        if (diff < bestDiff) {
            bestDiff = diff;
            best = l;
        }
    }
    // Larger boards than 200 tiles are a chore on a phone.
    if (best.Size() < 12 || best.Size() > 200) return std::nullopt;
    Builder b(best, rng);
    // A level whose mix keeps failing drops its preset pairs, then its walls and item
    // tiles, rather than ship unwinnable.
    Features f = plan.features;
    if (attempt >= 40) f.wrappedPairs = f.doubleWrappedPairs = 0;
    if (attempt >= 60) f.walls = f.bombTiles = f.hintTiles = f.timeTiles = f.starTiles = 0;
    for (int k = 0; k < f.biggerBears; ++k) b.replaceBlock(TileType::bigBear2, 3, 3, false);
    for (int k = 0; k < f.bigBears; ++k) b.replaceBlock(TileType::bigBear, 2, 2, false);
    b.mark(f.bears, TileType::smallBear, true, true);
    if (f.honey > 0) {
        if (!b.placeBag()) return std::nullopt;
        b.mark(std::min(f.honey, HONEY_BAG_JARS), TileType::cloth, true, false);
    }
    if (f.presetSeasonsFlowers) b.presetValues({38, 39, 40, 41, 42, 43, 44, 45}, 0);
    if (f.presetBees > 0) b.presetValues(std::vector<int>(static_cast<std::size_t>(f.presetBees), 46), 0);
    int next = 47;
    for (int k = 0; k < f.wrappedPairs; ++k, ++next) b.presetValues({next, next}, 1);
    for (int k = 0; k < f.doubleWrappedPairs; ++k, ++next) b.presetValues({next, next}, 2);
    b.placeWalls(f.walls);
    b.mark(f.gold, TileType::gold, attempt % 2 == 0, false);
    b.evenNormals();
    // Item tiles in an even number keep the normal tiles even.
    const int items = f.bombTiles + f.hintTiles + f.timeTiles + f.starTiles;
    b.mark(f.bombTiles, TileType::bomb, false, false);
    b.mark(f.hintTiles + items % 2, TileType::hint, false, false);
    b.mark(f.timeTiles, TileType::time, false, false);
    b.mark(f.starTiles, TileType::star, false, false);
    LevelData level;
    level.rawDataTileList = b.records();
    level.tutorialTileIds = std::vector<int>{};
    level.isHardLevel = plan.hard;
    level.CalculateGameConditions();
    // The gold tiles keep value 0: golden tiles match whatever they show.
    int gold = 0;
    for (const auto& r : *level.rawDataTileList) gold += r[3] == static_cast<int>(TileType::gold);
    if (gold % 2) return std::nullopt;
    return level;
}

// A level may run against the clock once the time limit has been taught, when it has one
// special goal at most (a timed level keeps only its first).
bool mayBeTimed(const LevelData& level, int levelNumber) {
    if (levelNumber <= Intro::TIME_LIMIT) return false;
    const int special = (level.countBears > 0) + (level.countGold > 0) + (level.countCloth > 0);
    return special <= 1;
}

void setTimeLimit(LevelData& level, int seconds) {
    level.timeCondition = seconds;
    level.CalculateGameConditions();
}

struct Candidate {
    LevelData level;
    std::string family;
    int attempt = 0;
    int miss = 0;  // how far from the aimed difficulty, with the preferences added
};

// How far a layout as it would ship (untimed, or timed with the limit that suits it best)
// lies from the aim, for the three player models at once: the mean distance of their
// difficulties from the aim (the casual player's counting twice), and a price for each rule of the curve it breaks. An
// ordinary level lost in more than 80 of 100 deals by some model, an untimed one lost in more than half, an early
// ordinary level that a player SLOW_PLAYER times as slow loses more often than not, a level of the later maps whose
// board alone asks too little: each pays. A level that needs a clock it was not planned with pays a little, so that
// clocks are not everywhere; a level after the first map at difficulty 0 pays a lot.
Candidate judge(const Plan& plan, LevelData level, std::string family, int attempt) {
    std::vector<PlayerRun> runs[PLAYER_MODELS];
    for (int m = 0; m < PLAYER_MODELS; ++m) runs[m] = PlayAs(ALL_PLAYER_MODELS[m], plan.level, level);
    const int pairs = (level.countNormal + level.countGold) / 2;
    const int map = (plan.level - 1) / LEVELS_PER_MAP;
    const int boardAim = BoardDifficultyAim(plan.level);
    auto missOf = [&](int limit) {
        int d[PLAYER_MODELS];
        // The casual player, whose curve the levels are laid along, counts twice.
        int total = 0;
        for (int m = 0; m < PLAYER_MODELS; ++m) {
            d[m] = CHECK_DEALS - CasualWins(runs[m], limit);
            total += std::abs(d[m] - plan.targetDifficulty) * (m == 0 ? 2 : 1);
        }
        int miss = total / (PLAYER_MODELS + 1);
        if (d[0] == 0 && plan.level > LEVELS_PER_MAP && !IsTutorialLevel(plan.level)) miss += 200;
        for (int m = 0; m < PLAYER_MODELS; ++m) {
            if (!plan.hard && d[m] > ORDINARY_MOST_LOST) miss += 150 + d[m] - ORDINARY_MOST_LOST;
            if (limit <= 0 && d[m] > UNTIMED_MOST_LOST) miss += 150 + d[m] - UNTIMED_MOST_LOST;
            if (limit > 0 && !plan.hard && map >= SLOW_PLAYER_MAPS_FROM && map <= SLOW_PLAYER_MAPS_TO &&
                plan.targetDifficulty <= MapMiddleDifficulty(map) - 2 &&
                CasualWins(runs[m], limit, SLOW_PLAYER) * 2 <= CHECK_DEALS) {
                miss += 12;
            }
        }
        // A hard level must be hard for every model, not on average.
        if (plan.hard) {
            for (int m = 0; m < PLAYER_MODELS; ++m) miss += std::max(0, plan.targetDifficulty - d[m]);
        }
        const int board = CHECK_DEALS - CasualWins(runs[0], 0);
        if (board < boardAim) miss += 2 * (boardAim - board);
        return miss;
    };
    if (std::getenv("LEVELGEN_VERBOSE")) {
        std::fprintf(stderr, "level %d attempt %d (%s, %zu tiles): difficulty %d without clock, aim %d\n", plan.level,
                     attempt, family.c_str(), level.parsedBoardData.TileCount(), CHECK_DEALS - CasualWins(runs[0], 0),
                     plan.targetDifficulty);
    }
    Candidate best{level, family, attempt, 1 << 30};
    if (!plan.features.timed) {
        setTimeLimit(best.level, 0);
        best.miss = missOf(0);
    }
    if (plan.features.timed || mayBeTimed(level, plan.level)) {
        double slowest = 0;
        for (const auto& r : runs) {
            for (const PlayerRun& run : r) {
                if (run.won) slowest = std::max(slowest, run.seconds * SLOW_PLAYER);
            }
        }
        // A level won before its board is cleared (golden tiles, bears or honey alone) may
        // ask for less than a quick player's pace over every pair: down to the quickest
        // model's quickest win.
        double fastest = 1e9;
        for (const auto& r : runs) {
            for (const PlayerRun& run : r) {
                if (run.won) fastest = std::min(fastest, run.seconds);
            }
        }
        const int quickest = std::min(QuickestLimit(pairs), std::max(30, static_cast<int>(fastest / 5.0) * 5));
        const int longest = std::max(quickest, static_cast<int>(std::ceil(slowest / 5.0)) * 5);
        // A breather takes a clock only when it would otherwise be no task at all.
        const int clockPrice = plan.features.timed ? 0 : plan.breather ? 40 : 3;
        int bestLimit = longest, bestMiss = 1 << 30;
        for (int limit = longest; limit >= quickest; limit -= 5) {
            const int miss = missOf(limit) + clockPrice;
            if (miss < bestMiss) {
                bestMiss = miss;
                bestLimit = limit;
            }
        }
        if (bestMiss < best.miss) {
            best.level = level;
            setTimeLimit(best.level, bestLimit);
            best.miss = bestMiss;
        }
    }
    return best;
}

std::optional<Made> finish(const Plan& plan, const Candidate& c) {
    std::vector<std::string> problems;
    LevelStats stats = describe(plan.level, c.level);
    checkDeals(plan.level, c.level, stats, problems, true);
    if (!problems.empty()) {
        if (std::getenv("LEVELGEN_VERBOSE")) {
            std::fprintf(stderr, "level %d attempt %d (%s, %zu tiles): %s\n", plan.level, c.attempt, c.family.c_str(),
                         c.level.parsedBoardData.TileCount(), problems.front().c_str());
        }
        return std::nullopt;
    }
    measurePlayers(plan.level, c.level, stats);
    stats.target = plan.targetDifficulty;
    stats.family = c.family;
    stats.attempts = c.attempt + 1;
    return Made{c.level, stats};
}

}  // namespace

std::optional<Made> MakeLevel(const Plan& plan, int attempts) {
    // How close is close enough, and how many layouts to weigh before taking the closest.
    constexpr int CLOSE_ENOUGH = 3;
    constexpr int WEIGHED = 16;
    std::vector<Candidate> pool;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::string family;
        std::optional<LevelData> level = buildLevel(plan, attempt, family);
        if (!level) continue;
        std::vector<std::string> problems;
        checkLayout(*level, problems);
        if (!problems.empty()) {
            if (std::getenv("LEVELGEN_VERBOSE")) {
                std::fprintf(stderr, "level %d attempt %d (%s, %zu tiles): %s\n", plan.level, attempt, family.c_str(),
                             level->parsedBoardData.TileCount(), problems.front().c_str());
            }
            continue;
        }
        if (plan.firstThatPasses) {
            // A tutorial level: the first layout that passes, with a generous clock.
            Candidate c{*level, family, attempt, 0};
            if (plan.features.timed) setTimeLimit(c.level, tutorialTime(c.level));
            if (auto made = finish(plan, c)) return made;
            continue;
        }
        Candidate c = judge(plan, std::move(*level), family, attempt);
        if (c.miss <= CLOSE_ENOUGH) {
            if (auto made = finish(plan, c)) return made;
            continue;
        }
        pool.push_back(std::move(c));
        if (static_cast<int>(pool.size()) == WEIGHED || attempt + 1 == attempts) {
            std::stable_sort(pool.begin(), pool.end(),
                             [](const Candidate& a, const Candidate& b) { return a.miss < b.miss; });
            // Two goals that leave no task at all: the level keeps its first goal and may
            // take a clock.
            const Features& f = plan.features;
            const bool twoGoals = (f.bears > 0) + (f.gold > 0) + (f.honey > 0) > 1;
            for (const Candidate& best : pool) {
                if (best.miss >= 50 && twoGoals) {
                    Plan one = plan;
                    if (f.bears > 0) one.features.gold = 0;
                    if (f.bears > 0 || f.gold > 0) one.features.honey = 0;
                    return MakeLevel(one, attempts);
                }
                if (auto made = finish(plan, best)) return made;
            }
            pool.clear();
        }
    }
    return std::nullopt;
}

}  // namespace LevelGen
