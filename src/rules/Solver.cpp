// The solver's search over a compact copy of the board. The end of a turn below is the one
// of LevelAttempt::OnEndTurn step for step; a found line is replayed through LevelAttempt.

#include "rules/Solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <deque>
#include <unordered_map>

#include "utils/RandomUtils.h"

namespace Mahjong::Gameplay {

using Data::WrappedType;

std::string_view SolveVerdictName(SolveVerdict verdict) {
    switch (verdict) {
        case SolveVerdict::Winnable: return "winnable";
        case SolveVerdict::Unwinnable: return "unwinnable";
        case SolveVerdict::Unknown: return "unknown";
    }
    return "unknown";
}

namespace {

constexpr int kNoClass = -1;
constexpr int kGoldClass = 1 << 20;  // golden tiles all match each other

// The fixed facts of one tile.
struct CTile {
    TileType type = TileType::normal;
    int value = 0;
    int id = 0;
    int layer = 0;
    int matchClass = kNoClass;  // tiles of one class pair; kNoClass: not selectable
    WrappedType wrap = WrappedType::None;
    std::vector<std::uint16_t> left, right, top, bottom, above;
    int blocks = 0;  // how many tiles this one stands beside or on
};

template <std::size_t W>
struct Bits {
    std::array<std::uint64_t, W> w{};
    bool test(std::size_t i) const { return (w[i >> 6] >> (i & 63)) & 1u; }
    void set(std::size_t i) { w[i >> 6] |= std::uint64_t{1} << (i & 63); }
    void reset(std::size_t i) { w[i >> 6] &= ~(std::uint64_t{1} << (i & 63)); }
    bool operator==(const Bits&) const = default;
    bool intersects(const Bits& o) const {
        for (std::size_t k = 0; k < W; ++k) {
            if (w[k] & o.w[k]) return true;
        }
        return false;
    }
};

template <std::size_t W>
struct BitsHash {
    std::size_t operator()(const Bits<W>& b) const {
        std::uint64_t h = 0x9e3779b97f4a7c15ull;
        for (std::size_t k = 0; k < W; ++k) {
            h ^= b.w[k] + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h *= 0xff51afd7ed558ccdull;
        }
        return static_cast<std::size_t>(h ^ (h >> 33));
    }
};

// The positions proven lost: an open-addressed set of whole keys (no false hits), linear
// probing, doubled at half load.
template <std::size_t W, class Hash>
class BitsSet {
public:
    bool count(const Bits<W>& key) const {
        if (slots_.empty()) return false;
        for (std::size_t i = Hash{}(key) & mask_;; i = (i + 1) & mask_) {
            if (!used_[i]) return false;
            if (slots_[i] == key) return true;
        }
    }
    void insert(const Bits<W>& key) {
        if (2 * (size_ + 1) > slots_.size()) grow();
        for (std::size_t i = Hash{}(key) & mask_;; i = (i + 1) & mask_) {
            if (!used_[i]) {
                used_[i] = 1;
                slots_[i] = key;
                ++size_;
                return;
            }
            if (slots_[i] == key) return;
        }
    }

private:
    void grow() {
        std::vector<Bits<W>> old = std::move(slots_);
        std::vector<std::uint8_t> oldUsed = std::move(used_);
        const std::size_t capacity = old.empty() ? 4096 : old.size() * 2;
        slots_.assign(capacity, Bits<W>{});
        used_.assign(capacity, 0);
        mask_ = capacity - 1;
        size_ = 0;
        for (std::size_t i = 0; i < old.size(); ++i) {
            if (oldUsed[i]) insert(old[i]);
        }
    }

    std::vector<Bits<W>> slots_;
    std::vector<std::uint8_t> used_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
};

struct Compiled {
    std::vector<CTile> tiles;
    std::vector<GameCondition> goals;
    bool rescueBear = false;
    bool luggage = false;
    bool needAllNormal = false;  // the normal goal: every normal and golden tile must go
    bool needAllGold = false;
    // A bomb takes covered tiles, so what lies on a tile may go before it is free.
    bool bombTiles = false;
    // Whether a group whose remaining tiles are all free may be taken at once.
    bool shortcutSafe = true;
    // Whether the goals are only to clear the board (against the clock or not): then the
    // level is won exactly when no move is left and no normal or golden tile is.
    bool clearingOnly = false;
};

Compiled compile(const LevelAttempt& attempt) {
    Compiled c;
    const BoardData& board = attempt.board();
    const auto& list = board.tilesList();
    std::unordered_map<const TileData*, std::uint16_t> index;
    for (std::size_t i = 0; i < list.size(); ++i) index.emplace(list[i].get(), static_cast<std::uint16_t>(i));
    const auto& cells = board.occupiedCells();
    const auto collect = [&](std::vector<std::uint16_t>& out, int layer, int x, int y) {
        if (const TileData* t = cells.At(layer, x, y)) {
            const auto it = index.find(t);
            if (it != index.end() && std::find(out.begin(), out.end(), it->second) == out.end())
                out.push_back(it->second);
        }
    };
    c.tiles.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TileData& t = *list[i];
        CTile& ct = c.tiles[i];
        ct.type = t.type;
        ct.value = t.value;
        ct.id = t.ID;
        ct.layer = t.layerIndex;
        ct.wrap = t.wrappedType;
        if (t.type == TileType::gold) ct.matchClass = kGoldClass;
        if (t.type == TileType::normal) ct.matchClass = BoardData::getValueKey(t.value);
        if (t.type == TileType::bomb) c.bombTiles = true;
        const int last = BoardData::BOARD_WIDTH - 1;
        for (int r = 0; r < t.height; ++r) {
            if (t.x - 1 >= 0) collect(ct.left, t.layerIndex, t.x - 1, t.y + r);
            if (t.x + t.width <= last) collect(ct.right, t.layerIndex, t.x + t.width, t.y + r);
        }
        for (int col = 0; col < t.width; ++col) {
            if (t.y - 1 >= 0) collect(ct.top, t.layerIndex, t.x + col, t.y - 1);
            if (t.y + t.height <= BoardData::BOARD_HEIGHT - 1)
                collect(ct.bottom, t.layerIndex, t.x + col, t.y + t.height);
        }
        for (int col = 0; col < t.width; ++col) {
            for (int r = 0; r < t.height; ++r) {
                for (int l = t.layerIndex + 1; l <= BoardData::MAX_LAYER_INDEX; ++l)
                    collect(ct.above, l, t.x + col, t.y + r);
            }
        }
    }
    for (const CTile& ct : c.tiles) {
        for (const auto* side : {&ct.left, &ct.right, &ct.above}) {
            for (const auto j : *side) ++c.tiles[j].blocks;
        }
    }
    c.goals = attempt.goals();
    c.rescueBear = attempt.HasGoal(GameCondition::rescueBear);
    c.luggage = attempt.HasGoal(GameCondition::luggage);
    c.needAllNormal = attempt.HasGoal(GameCondition::normal);
    c.needAllGold = c.needAllNormal || attempt.HasGoal(GameCondition::collectGold);
    c.clearingOnly = c.needAllNormal && std::all_of(c.goals.begin(), c.goals.end(), [](GameCondition goal) {
                         return goal == GameCondition::normal || goal == GameCondition::timeLimit;
                     });
    if (c.luggage) {
        for (const GameCondition goal : c.goals) {
            if (goal != GameCondition::luggage && goal != GameCondition::timeLimit) c.shortcutSafe = false;
        }
    }
    return c;
}

enum class Outcome { Alive, Won, Dead };

template <std::size_t W>
class Search {
public:
    using B = Bits<W>;

    // One matching group: its key and, in the position being expanded, its tiles still on
    // the board and those of them that are free.
    struct Group {
        int key;
        std::vector<std::uint16_t> remaining, free;
    };

    struct State {
        B present;
        B free;  // the present tiles that are free, kept up to date as tiles leave
        GoalCounters counters;
        // Whether the locked-groups test can say something new here. A position whose
        // parent passed it, reached by a move that emptied a group or touched an item
        // tile, holds the same pairs less some, and a subset of pairs holds no ring the
        // whole set did not.
        bool checkLocks = true;
    };

    Search(const Compiled& c, const SolverOptions& options) : c_(c), options_(options) {
        start_ = std::chrono::steady_clock::now();
        const std::size_t n = c_.tiles.size();
        // Tiles that must leave before tile i can be free, bombs aside: everything on it,
        // both sides of a wrapped tile, all four of a double-wrapped one, what is common to
        // what each open side needs gone (a row blocked on both sides), and what those need
        // in turn. Built up from nothing until it stops growing, so each fact rests on facts
        // already proven. The honey bag leaves with the last honey tile, free or not, so
        // what it needs proves nothing about what lies beside or under it.
        pairsOfTile_.assign(n, 0);
        groupIndex_.assign(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            const CTile& t = c_.tiles[i];
            if (Data::IsItemTileType(t.type)) items_.set(i);
            if (t.type == TileType::block) walls_.set(i);
            if (t.type == TileType::bomb) bombs_.set(i);
            if ((c_.rescueBear && Data::IsBearType(t.type)) || (c_.luggage && t.type == TileType::cloth)) {
                goalTiles_.push_back(static_cast<std::uint16_t>(i));
            }
            if (t.matchClass == kNoClass) continue;
            selectable_.set(i);
            std::size_t g = 0;
            while (g < classes_.size() && classes_[g].key != t.matchClass) ++g;
            if (g == classes_.size()) classes_.push_back({t.matchClass, {}, {}});
            groupIndex_[i] = g;
        }
        groupCount_ = classes_.size();
        groupTiles_.assign(groupCount_, B{});
        for (std::size_t i = 0; i < n; ++i) {
            if (selectable_.test(i)) groupTiles_[groupIndex_[i]].set(i);
        }
        groupScratch_.assign(groupCount_, 0);
        required_.assign(n, B{});
        sideNeed_.assign(n, {B{}, B{}});
        twoSided_.assign(n, false);
        for (std::size_t i = 0; i < n; ++i) {
            const CTile& t = c_.tiles[i];
            twoSided_[i] = t.wrap == WrappedType::None && !t.left.empty() && !t.right.empty();
        }
        const auto gone = [&](std::uint16_t s, B& into) {
            into.set(s);
            if (c_.tiles[s].type != TileType::luggage) orInto(into, required_[s]);
        };
        for (bool changed = true; changed;) {
            changed = false;
            for (std::size_t i = 0; i < n; ++i) {
                const CTile& t = c_.tiles[i];
                B need = required_[i];
                for (const auto j : t.above) gone(j, need);
                if (t.wrap == WrappedType::Wrapped || t.wrap == WrappedType::DoubleWrapped) {
                    for (const auto j : t.left) gone(j, need);
                    for (const auto j : t.right) gone(j, need);
                }
                if (t.wrap == WrappedType::DoubleWrapped) {
                    for (const auto j : t.top) gone(j, need);
                    for (const auto j : t.bottom) gone(j, need);
                }
                if (twoSided_[i]) {
                    B l, r;
                    for (const auto j : t.left) gone(j, l);
                    for (const auto j : t.right) gone(j, r);
                    for (std::size_t k = 0; k < W; ++k) need.w[k] |= l.w[k] & r.w[k];
                    sideNeed_[i] = {l, r};
                }
                need.reset(i);
                if (!(need == required_[i])) {
                    required_[i] = need;
                    changed = true;
                }
            }
        }
        // Whose freedom a tile's leaving can change: the tiles it stands beside, above or
        // around.
        affects_.resize(n);
        for (std::size_t j = 0; j < n; ++j) {
            const CTile& t = c_.tiles[j];
            for (const auto* side : {&t.left, &t.right, &t.above, &t.top, &t.bottom}) {
                for (const auto i : *side) {
                    auto& a = affects_[i];
                    if (std::find(a.begin(), a.end(), j) == a.end()) a.push_back(static_cast<std::uint16_t>(j));
                }
            }
        }
        dependents_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j) {
                if (required_[i].test(j)) dependents_[j].set(i);
            }
        }
    }

    SolveResult Run(const GoalCounters& counters, AttemptStatus status) {
        SolveResult result;
        State root;
        for (std::size_t i = 0; i < c_.tiles.size(); ++i) root.present.set(i);
        for (std::size_t i = 0; i < c_.tiles.size(); ++i) {
            if (isFree(i, root.present)) root.free.set(i);
        }
        root.counters = counters;
        if (status == AttemptStatus::Won) {
            result.verdict = SolveVerdict::Winnable;
        } else if (status == AttemptStatus::NoMoreMoves) {
            result.verdict = SolveVerdict::Unwinnable;
        } else {
            // Restarts with node caps in the Luby sequence (250 nodes times 1, 1, 2, 1, 1,
            // 2, 4, ...) and, from the third round on, strongly shuffled ties: the time a
            // dive needs is heavy-tailed, so many short, different dives beat a few long
            // ones. Positions proven lost stay known across restarts, and the caps keep
            // growing, so a lost deal is still combed to the end.
            constexpr std::uint64_t kBaseCap = 250;
            for (int round = 0;; ++round) {
                const std::uint64_t cap = kBaseCap * luby(static_cast<std::uint64_t>(round) + 1);
                noise_ = round <= 1 ? 0 : 10 * (3 + round);
                lookAheadNoise_ = round <= 1 ? 0 : 300;
                lookAhead_ = round > 0;
                rng_.Seed(static_cast<std::uint64_t>(round) * 7919u + 17u);
                capNodes_ = nodes_ + cap;
                roundAborted_ = false;
                line_.clear();
                if (dfs(root)) {
                    result.verdict = SolveVerdict::Winnable;
                    result.moves = line_;
                    break;
                }
                if (!roundAborted_) {
                    result.verdict = SolveVerdict::Unwinnable;
                    break;
                }
                if (aborted_) {
                    result.verdict = SolveVerdict::Unknown;
                    break;
                }
            }
        }
        result.nodes = nodes_;
        return result;
    }

private:
    // The Luby sequence 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, 1, 1, 2, 4, 8, ... (i from 1).
    static std::uint64_t luby(std::uint64_t i) {
        while (true) {
            std::uint64_t k = 1;
            while ((std::uint64_t{1} << k) - 1 < i) ++k;
            if (i == (std::uint64_t{1} << k) - 1) return std::uint64_t{1} << (k - 1);
            i -= (std::uint64_t{1} << (k - 1)) - 1;
        }
    }

    bool anyPresent(const std::vector<std::uint16_t>& side, const B& p) const {
        for (const auto j : side) {
            if (p.test(j)) return true;
        }
        return false;
    }

    bool isFree(std::size_t i, const B& p) const {
        const CTile& t = c_.tiles[i];
        if (t.type == TileType::block) return false;
        if (anyPresent(t.above, p)) return false;
        switch (t.wrap) {
            case WrappedType::Wrapped: return !anyPresent(t.left, p) && !anyPresent(t.right, p);
            case WrappedType::DoubleWrapped:
                return !anyPresent(t.left, p) && !anyPresent(t.right, p) && !anyPresent(t.top, p) &&
                       !anyPresent(t.bottom, p);
            default: return !anyPresent(t.left, p) || !anyPresent(t.right, p);
        }
    }

    void freeList(const State& s, std::vector<std::uint16_t>& out) const {
        out.clear();
        for (std::size_t k = 0; k < W; ++k) {
            for (std::uint64_t word = s.free.w[k]; word; word &= word - 1) {
                out.push_back(static_cast<std::uint16_t>(k * 64 + static_cast<std::size_t>(std::countr_zero(word))));
            }
        }
    }

    // Takes tile i off the board and looks again at the tiles whose freedom it decided.
    void removeTile(State& s, std::size_t i) const {
        s.present.reset(i);
        s.free.reset(i);
        for (const auto j : affects_[i]) {
            if (!s.present.test(j)) continue;
            if (isFree(j, s.present)) s.free.set(j);
            else s.free.reset(j);
        }
    }

    static void lower(int& counter, int amount) { counter = std::max(counter - amount, 0); }

    void matchPair(State& s, std::size_t a, std::size_t b) const {
        if (c_.tiles[a].type == TileType::gold) lower(s.counters.totalGold, 2);
        lower(s.counters.totalNormalAndWrappedTiles, 2);
        removeTile(s, a);
        removeTile(s, b);
    }

    // The bomb's pairs: normal and golden tiles grouped by value key in board order, the
    // higher layers first within a group, then the pairs by the layer of their first tile.
    void bombPairs(const B& p, int count, std::vector<std::pair<std::uint16_t, std::uint16_t>>& out) const {
        out.clear();
        std::vector<int> keys;
        std::vector<std::vector<std::uint16_t>> groups;
        for (std::size_t i = 0; i < c_.tiles.size(); ++i) {
            const CTile& t = c_.tiles[i];
            if (!p.test(i) || (t.type != TileType::normal && t.type != TileType::gold)) continue;
            const int key = BoardData::getValueKey(t.value);
            const auto it = std::find(keys.begin(), keys.end(), key);
            if (it == keys.end()) {
                keys.push_back(key);
                groups.push_back({static_cast<std::uint16_t>(i)});
            } else {
                groups[static_cast<std::size_t>(it - keys.begin())].push_back(static_cast<std::uint16_t>(i));
            }
        }
        std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs;
        for (auto& g : groups) {
            std::stable_sort(g.begin(), g.end(),
                             [&](auto x, auto y) { return c_.tiles[x].layer > c_.tiles[y].layer; });
            for (std::size_t k = 0; k + 1 < g.size(); k += 2) pairs.emplace_back(g[k], g[k + 1]);
        }
        std::stable_sort(pairs.begin(), pairs.end(), [&](const auto& x, const auto& y) {
            return c_.tiles[x.first].layer > c_.tiles[y.first].layer;
        });
        for (const auto& pr : pairs) {
            if (static_cast<int>(out.size()) >= count) break;
            if (c_.tiles[pr.first].matchClass == c_.tiles[pr.second].matchClass) out.push_back(pr);
        }
    }

    bool won(const GoalCounters& k) const {
        for (const GameCondition goal : c_.goals) {
            switch (goal) {
                case GameCondition::rescueBear:
                    if (k.totalBear > 0) return false;
                    break;
                case GameCondition::normal:
                    if (k.totalNormalAndWrappedTiles > 0) return false;
                    break;
                case GameCondition::collectGold:
                    if (k.totalGold > 0) return false;
                    break;
                case GameCondition::luggage:
                    if (k.totalCloth > 0) return false;
                    break;
                case GameCondition::timeLimit: break;
            }
        }
        return true;
    }

    // LevelAttempt::OnEndTurn on the compact board.
    Outcome endTurn(State& s) {
        std::vector<std::uint16_t>& free = scratchFree_;
        freeList(s, free);
        const auto sweep = [&](auto isKind, int& counter) {
            bool any = false;
            while (true) {
                bool removed = false;
                for (const auto i : free) {
                    if (!isKind(c_.tiles[i].type)) continue;
                    removeTile(s, i);
                    lower(counter, 1);
                    removed = true;
                }
                if (!removed) break;
                any = true;
                freeList(s, free);
            }
            return any;
        };
        if (c_.rescueBear) sweep(Data::IsBearType, s.counters.totalBear);
        if (c_.luggage) {
            const bool collected = sweep([](TileType t) { return t == TileType::cloth; }, s.counters.totalCloth);
            if (collected && s.counters.totalCloth <= 0) {
                s.counters.totalLuggage = 0;
                for (std::size_t i = 0; i < c_.tiles.size(); ++i) {
                    if (s.present.test(i) && c_.tiles[i].type == TileType::luggage) {
                        removeTile(s, i);
                        break;
                    }
                }
            }
        }
        if (won(s.counters)) return Outcome::Won;
        if (free.size() <= 1) return Outcome::Dead;
        return moveAvailable(free) ? Outcome::Alive : Outcome::Dead;
    }

    bool moveAvailable(const std::vector<std::uint16_t>& free) const {
        std::vector<int> seen;
        for (const auto i : free) {
            const CTile& t = c_.tiles[i];
            if (Data::IsItemTileType(t.type)) return true;
            if (t.matchClass == kNoClass) continue;
            if (std::find(seen.begin(), seen.end(), t.matchClass) != seen.end()) return true;
            seen.push_back(t.matchClass);
        }
        return false;
    }

    struct Child {
        Move move;  // indices, not IDs
        int score;
    };

    Outcome play(State& s, const Move& m) {
        if (m.IsItemTile()) {
            removeTile(s, static_cast<std::size_t>(m.tile1));
            if (c_.tiles[static_cast<std::size_t>(m.tile1)].type == TileType::bomb) {
                std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs;
                bombPairs(s.present, BOMB_TILE_PAIRS, pairs);
                for (const auto& [a, b] : pairs) matchPair(s, a, b);
            }
            s.checkLocks = false;
        } else {
            matchPair(s, static_cast<std::size_t>(m.tile1), static_cast<std::size_t>(m.tile2));
            const int left = popcount(groupTiles_[groupIndex_[static_cast<std::size_t>(m.tile1)]], s.present);
            s.checkLocks = left != 0;
        }
        return endTurn(s);
    }

    Move toIds(const Move& m) const {
        return m.IsItemTile() ? Move::ItemTile(c_.tiles[static_cast<std::size_t>(m.tile1)].id)
                              : Move::Pair(c_.tiles[static_cast<std::size_t>(m.tile1)].id,
                                           c_.tiles[static_cast<std::size_t>(m.tile2)].id);
    }

    // aborted_: the whole budget is spent; roundAborted_: this round's cap (or the budget).
    bool outOfBudget() {
        if (roundAborted_) return true;
        if (nodes_ >= options_.maxNodes) aborted_ = true;
        if (options_.maxSeconds > 0 && (nodes_ & 255) == 0) {
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start_;
            if (spent.count() > options_.maxSeconds) aborted_ = true;
        }
        if (aborted_ || nodes_ >= capNodes_) roundAborted_ = true;
        return roundAborted_;
    }

    // Builds the moves to try from position s, best first; a single forced move when one
    // is safe. False when the position is lost for certain.
    bool expand(const State& s, std::vector<Child>& children) {
        children.clear();
        std::vector<std::uint16_t>& free = expandFree_;
        freeList(s, free);
        const bool itemOnBoard = items_.intersects(s.present);
        // Remaining and free tiles of each matching group.
        for (std::size_t g = 0; g < groupCount_; ++g) {
            classes_[g].remaining.clear();
            classes_[g].free.clear();
        }
        for (std::size_t k = 0; k < W; ++k) {
            for (std::uint64_t word = s.present.w[k] & selectable_.w[k]; word; word &= word - 1) {
                const std::size_t i = k * 64 + static_cast<std::size_t>(std::countr_zero(word));
                classes_[groupIndex_[i]].remaining.push_back(static_cast<std::uint16_t>(i));
            }
        }
        for (const auto i : free) {
            if (c_.tiles[i].matchClass != kNoClass) classes_[groupIndex_[i]].free.push_back(i);
        }
        if (!c_.bombTiles && s.checkLocks) {
            neededTiles(s.present, needed_);
            // A stone wall never leaves.
            if (needed_.intersects(walls_) || lockedGroups()) return false;
        }
        // With an item tile on the board a lone item tile can be the only free tile of a
        // winning line, which the no-move test counts as no move; the shortcut is then
        // not safe. Nor is it with honey tiles and another goal: a bear freed by a honey
        // tile leaving, or tiles freed by the honey bag leaving, count only from the next
        // turn, so a pair kept back can be the turn a winning line needs.
        // When every item tile left is free, none of them a bomb, and a pair is free too, an
        // item tile is touched at once: a winning line can touch them all first (the free
        // pair keeps a move and a second free tile on the board meanwhile) and then play
        // its pairs, with no item tile left to be a lone free tile.
        if (itemOnBoard && c_.shortcutSafe && !bombs_.intersects(s.present)) {
            bool allFree = true, freePair = false;
            for (std::size_t k = 0; k < W; ++k) {
                if ((items_.w[k] & s.present.w[k]) & ~s.free.w[k]) allFree = false;
            }
            for (std::size_t gi = 0; gi < groupCount_ && allFree && !freePair; ++gi)
                freePair = classes_[gi].free.size() >= 2;
            if (allFree && freePair) {
                for (const auto i : free) {
                    if (!Data::IsItemTileType(c_.tiles[i].type)) continue;
                    children.push_back({Move::ItemTile(i), 0});
                    return true;
                }
            }
        }
        for (std::size_t gi = 0; gi < groupCount_; ++gi) {
            const Group& g = classes_[gi];
            if (itemOnBoard || !c_.shortcutSafe) break;
            if (g.free.size() >= 2 && g.free.size() == g.remaining.size() && g.free.size() % 2 == 0) {
                children.push_back({Move::Pair(g.free[0], g.free[1]), 0});
                return true;
            }
        }
        if (!c_.bombTiles) {
            // A closed group: one whose first pair must be two of its tiles free now. A
            // needed one with fewer than two free tiles can never be cleared. Otherwise
            // every line that wins can take that first pair now (leaving a tile frees,
            // never blocks), and a line that never touches the group can take one of its
            // pairs first too; so, where the shortcut above is safe, the group's own pairs
            // are all the moves worth trying here: those of the closed group with the
            // fewest pairs, or on a board to be cleared, those of the smallest stubborn set
            // (a closed group is one), which may be smaller still. Stubborn sets are
            // grown only here: on a full board they seldom stay small, and growing them
            // at every position costs more than they save.
            std::size_t best = groupCount_;
            std::size_t bestPairs = 0;
            for (std::size_t gi = 0; gi < groupCount_; ++gi) {
                const Group& g = classes_[gi];
                if (g.remaining.empty() || !closedGroup(g)) continue;
                const std::size_t nf = g.free.size();
                if (nf < 2) {
                    if (neededGroup(g)) return false;
                    continue;
                }
                const std::size_t pairs = nf * (nf - 1) / 2;
                if (best == groupCount_ || pairs < bestPairs) {
                    best = gi;
                    bestPairs = pairs;
                }
            }
            if (best != groupCount_ && !itemOnBoard && c_.clearingOnly) {
                stubbornMoves(s, children);
                return true;
            }
            if (best != groupCount_ && !itemOnBoard && c_.shortcutSafe) {
                addGroupPairs(classes_[best], s.present, children);
                std::stable_sort(children.begin(), children.end(),
                                 [](const Child& x, const Child& y) { return x.score > y.score; });
                return true;
            }
        }
        // Item tiles first: touching one takes a tile away and blocks nothing.
        for (const auto i : free) {
            if (Data::IsItemTileType(c_.tiles[i].type)) {
                children.push_back({Move::ItemTile(i), c_.tiles[i].type == TileType::bomb ? 100000 : 200000});
            }
        }
        for (std::size_t gi = 0; gi < groupCount_; ++gi) {
            if (classes_[gi].free.size() >= 2) addGroupPairs(classes_[gi], s.present, children);
        }
        std::stable_sort(children.begin(), children.end(),
                         [](const Child& x, const Child& y) { return x.score > y.score; });
        return true;
    }

    // On a board to be cleared with no item tile left, a won board is one where no move is
    // left, and whether one can be reached is decided by a stubborn set of groups: a set
    // holding, for each of its tiles that is not free, a tile whose pair must come first
    // (one on it, or one of each side that can open). Moves of other groups touch none of
    // the set's tiles and cannot free them, so some line through the set's free pairs
    // reaches every end any line reaches; only those pairs are tried. Of the sets grown
    // from each group with a free pair, the one with the fewest pairs.
    void stubbornMoves(const State& s, std::vector<Child>& children) {
        std::size_t bestMoves = SIZE_MAX, bestGroup = groupCount_;
        for (std::size_t gi = 0; gi < groupCount_ && bestMoves > 1; ++gi) {
            if (classes_[gi].free.size() < 2) continue;
            const std::size_t moves = stubbornSet(gi, s, bestMoves, false);
            if (moves < bestMoves) {
                bestMoves = moves;
                bestGroup = gi;
            }
        }
        if (bestGroup == groupCount_) return;  // no pair to take
        stubbornSet(bestGroup, s, SIZE_MAX, true);
        for (const std::size_t gi : setList_) {
            inSet_[gi] = 0;
            if (classes_[gi].free.size() >= 2) addGroupPairs(classes_[gi], s.present, children);
        }
        std::stable_sort(children.begin(), children.end(),
                         [](const Child& x, const Child& y) { return x.score > y.score; });
    }

    static std::size_t pairsOf(const Group& g) { return g.free.size() * (g.free.size() - 1) / 2; }

    // Grows the stubborn set from group g0 into setList_ (marked in inSet_, the marks kept
    // when `keep`); the number of free pairs it holds, or SIZE_MAX once that reaches
    // `limit`.
    std::size_t stubbornSet(std::size_t g0, const State& s, std::size_t limit, bool keep) {
        if (inSet_.size() != groupCount_) inSet_.assign(groupCount_, 0);
        setList_.clear();
        setList_.push_back(g0);
        inSet_[g0] = 1;
        std::size_t moves = pairsOf(classes_[g0]);
        const auto add = [&](std::size_t h) {
            if (inSet_[h]) return;
            inSet_[h] = 1;
            setList_.push_back(h);
            moves += pairsOf(classes_[h]);
        };
        for (std::size_t k = 0; k < setList_.size() && moves < limit; ++k) {
            for (const auto t : classes_[setList_[k]].remaining) {
                if (s.free.test(t)) continue;
                std::array<std::size_t, 2> keys{};
                const int n = keyGroups(t, s.present, keys);
                for (int j = 0; j < n; ++j) add(keys[static_cast<std::size_t>(j)]);
            }
        }
        if (!keep) {
            for (const std::size_t gi : setList_) inSet_[gi] = 0;
        }
        return moves >= limit ? SIZE_MAX : moves;
    }

    // The groups one of whose pairs must come before tile t (on the board, not free) can
    // be free: the group of a tile on it, of a side tile of a wrapped one, or of one tile
    // of each side of a plain one shut on both sides (one of each side that can ever
    // open). None when t can never be free. Tiles of groups already in the set first.
    int keyGroups(std::uint16_t t, const B& p, std::array<std::size_t, 2>& out) const {
        // 1: a tile that must go (its group in g); 0: the side is clear; -1: it never is.
        const auto side = [&](const std::vector<std::uint16_t>& tiles, std::size_t& g) {
            int found = 0;
            for (const auto j : tiles) {
                if (!p.test(j)) continue;
                if (c_.tiles[j].matchClass == kNoClass) return -1;
                if (found == 0 || inSet_[groupIndex_[j]]) g = groupIndex_[j];
                found = 1;
            }
            return found;
        };
        const CTile& ct = c_.tiles[t];
        std::size_t g = 0;
        int r = side(ct.above, g);
        if (r != 0) {
            out[0] = g;
            return r > 0 ? 1 : 0;
        }
        if (ct.wrap != WrappedType::None) {
            std::vector<const std::vector<std::uint16_t>*> sides{&ct.left, &ct.right};
            if (ct.wrap == WrappedType::DoubleWrapped) {
                sides.push_back(&ct.top);
                sides.push_back(&ct.bottom);
            }
            for (const auto* tiles : sides) {
                r = side(*tiles, g);
                if (r != 0) {
                    out[0] = g;
                    return r > 0 ? 1 : 0;
                }
            }
            return 0;  // free after all
        }
        std::size_t gl = 0, gr = 0;
        const int rl = side(ct.left, gl), rr = side(ct.right, gr);
        int n = 0;
        if (rl > 0) out[static_cast<std::size_t>(n++)] = gl;
        if (rr > 0) out[static_cast<std::size_t>(n++)] = gr;
        return n;
    }

    // The pairs of a group's free tiles, scored: tiles that much waits on come first.
    void addGroupPairs(const Group& g, const B& present, std::vector<Child>& children) {
        std::vector<int>& worth = worth_;
        const std::size_t nf = g.free.size();
        worth.resize(nf);
        for (std::size_t x = 0; x < nf; ++x) {
            const CTile& a = c_.tiles[g.free[x]];
            worth[x] = 8 * popcount(dependents_[g.free[x]], present) + 4 * a.blocks + a.layer;
        }
        for (std::size_t x = 0; x < nf; ++x) {
            for (std::size_t y = x + 1; y < nf; ++y) {
                int score = worth[x] + worth[y];
                if (g.remaining.size() == 2) score += 8;
                if (noise_ > 0) score += static_cast<int>(rng_.Below(static_cast<std::uint64_t>(noise_) * 4));
                children.push_back({Move::Pair(g.free[x], g.free[y]), score});
            }
        }
    }

    bool neededGroup(const Group& g) const { return g.key == kGoldClass ? c_.needAllGold : c_.needAllNormal; }

    // Whether no tile of the group that is not free now can be one of its first pair:
    // for every partner, the two could be free together only after some tile of the
    // group has gone.
    bool closedGroup(const Group& g) const {
        const auto& r = g.remaining;
        if (g.free.size() == r.size()) return true;
        B rest;
        for (const auto t : r) rest.set(t);
        for (const auto t : r) {
            if (std::find(g.free.begin(), g.free.end(), t) != g.free.end()) continue;
            for (const auto q : r) {
                if (q == t) continue;
                if (!needWith(t, q).intersects(rest) && !needWith(q, t).intersects(rest)) return false;
            }
        }
        return true;
    }

    static int popcount(const B& a, const B& p) {
        int n = 0;
        for (std::size_t k = 0; k < W; ++k) n += std::popcount(a.w[k] & p.w[k]);
        return n;
    }

    // Two tiles can be taken together only if neither must leave before the other is free.
    bool compatible(std::uint16_t a, std::uint16_t b) const { return !required_[a].test(b) && !required_[b].test(a); }

    // What must be gone before tile t can be taken together with its partner q: a side
    // that q keeps shut leaves only the other side to open.
    B needWith(std::uint16_t t, std::uint16_t q) const {
        B need = required_[t];
        if (twoSided_[t]) {
            if (sideNeed_[t][0].test(q)) orInto(need, sideNeed_[t][1]);
            else if (sideNeed_[t][1].test(q)) orInto(need, sideNeed_[t][0]);
        }
        return need;
    }

    // Whether some group that must be cleared can never be: (without bomb tiles, a tile
    // leaves only when it is free, so the fixed "must leave first" relation holds)
    //  - its remaining tiles (two or four) cannot be split into pairs of tiles that could
    //    be free together;
    //  - the pairs wait on each other in a ring, for every way of splitting the groups of
    //    four that can be split more than one way (as far as a few such groups go).
    // Reads the groups' remaining tiles as expand has just listed them.
    bool lockedGroups() const {
        PairSplits splits;
        if (!splitNeededGroups(splits)) return true;
        if (splits.pairCount < 2) return false;
        std::array<std::uint64_t, kMaxPairs> waits{};
        pairWaits(splits, waits);
        return ringInEverySplit(splits, waits);
    }

    // The tiles on the board that must leave before the goals' own tiles (the bears, the
    // honey tiles) can be free: without bomb tiles, each of them leaves only by its pair.
    // A needed tile with one partner it could be free with makes that partner needed too,
    // and what the two need gone before they can be taken together.
    void neededTiles(const B& present, B& needed) const {
        needed = B{};
        for (const auto t : goalTiles_) {
            if (present.test(t)) orInto(needed, required_[t]);
        }
        for (std::size_t k = 0; k < W; ++k) needed.w[k] &= present.w[k];
        if (goalTiles_.empty()) return;
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t gi = 0; gi < groupCount_; ++gi) {
                const Group& g = classes_[gi];
                if (neededGroup(g)) continue;
                for (const auto t : g.remaining) {
                    if (!needed.test(t)) continue;
                    int partners = 0;
                    std::uint16_t partner = t;
                    for (const auto q : g.remaining) {
                        if (q != t && compatible(t, q)) {
                            ++partners;
                            partner = q;
                        }
                    }
                    if (partners != 1 || needed.test(partner)) continue;
                    B more = orBits(needWith(t, partner), needWith(partner, t));
                    more.set(partner);
                    for (std::size_t k = 0; k < W; ++k) needed.w[k] |= more.w[k] & present.w[k];
                    grew = true;
                }
            }
        }
    }

    static constexpr int kMaxPairs = 64;
    static constexpr int kMaxChoices = 3;

    // The pairs the needed groups can be cleared by: those of the groups with one way to
    // split (fixed), and of up to kMaxChoices groups of four with more than one way, each
    // way as the mask of its two pairs.
    struct PairSplits {
        std::array<std::array<std::uint16_t, 2>, kMaxPairs> pairs{};
        int pairCount = 0;
        std::uint64_t fixedMask = 0;
        std::array<std::array<std::uint64_t, 3>, kMaxChoices> choice{};
        std::array<int, kMaxChoices> choiceCount{};
        int choices = 0;

        // The new pair's index, or -1 when the list is full.
        int add(std::uint16_t a, std::uint16_t b) {
            if (pairCount >= kMaxPairs) return -1;
            pairs[static_cast<std::size_t>(pairCount)] = {a, b};
            return pairCount++;
        }
        void fix(std::uint16_t a, std::uint16_t b) {
            const int k = add(a, b);
            if (k >= 0) fixedMask |= std::uint64_t{1} << k;
        }
    };

    // Step 1: splits every needed group of two or four into pairs that could be free
    // together. False when some group has no such split: it can never be cleared.
    bool splitNeededGroups(PairSplits& splits) const {
        static constexpr std::array<std::array<std::size_t, 4>, 3> kSplitsOfFour{
            {{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 3, 1, 2}}};
        for (std::size_t gi = 0; gi < groupCount_; ++gi) {
            const Group& g = classes_[gi];
            const auto& r = g.remaining;
            if (!neededGroup(g) && !(r.size() % 2 == 0 && std::all_of(r.begin(), r.end(), [&](std::uint16_t t) {
                    return needed_.test(t);
                }))) {
                // A tile that must leave needs a partner it could be free with; the only
                // one left is then its pair.
                bool anyNeeded = false;
                for (const auto t : r) {
                    if (!needed_.test(t)) continue;
                    anyNeeded = true;
                    if (std::none_of(r.begin(), r.end(), [&](std::uint16_t q) { return q != t && compatible(t, q); })) {
                        return false;
                    }
                }
                if (anyNeeded && r.size() == 2) splits.fix(r[0], r[1]);
                continue;
            }
            if (r.size() == 2) {
                if (!compatible(r[0], r[1])) return false;
                splits.fix(r[0], r[1]);
                continue;
            }
            if (r.size() != 4) continue;
            std::array<bool, 3> ok{};
            int okCount = 0;
            for (std::size_t k = 0; k < 3; ++k) {
                const auto& sp = kSplitsOfFour[k];
                ok[k] = compatible(r[sp[0]], r[sp[1]]) && compatible(r[sp[2]], r[sp[3]]);
                okCount += ok[k];
            }
            if (okCount == 0) return false;
            if (okCount == 1) {
                const auto& sp =
                    kSplitsOfFour[static_cast<std::size_t>(std::find(ok.begin(), ok.end(), true) - ok.begin())];
                splits.fix(r[sp[0]], r[sp[1]]);
                splits.fix(r[sp[2]], r[sp[3]]);
            } else if (splits.choices < kMaxChoices) {
                auto& masks = splits.choice[static_cast<std::size_t>(splits.choices)];
                int m = 0;
                bool full = false;
                for (std::size_t k = 0; k < 3 && !full; ++k) {
                    if (!ok[k]) continue;
                    const auto& sp = kSplitsOfFour[k];
                    const int x = splits.add(r[sp[0]], r[sp[1]]);
                    const int y = splits.add(r[sp[2]], r[sp[3]]);
                    if (x < 0 || y < 0) full = true;
                    else masks[static_cast<std::size_t>(m++)] = (std::uint64_t{1} << x) | (std::uint64_t{1} << y);
                }
                if (!full) splits.choiceCount[static_cast<std::size_t>(splits.choices++)] = m;
            }
        }
        return true;
    }

    // Step 2: which pairs each pair waits on. Pair u waits on pair v when v must be gone
    // before a tile of u can be free with its partner: through what it needs, or because
    // both of its sides need a tile of v.
    void pairWaits(const PairSplits& splits, std::array<std::uint64_t, kMaxPairs>& waits) const {
        B pairTiles;
        for (int u = 0; u < splits.pairCount; ++u) {
            for (const auto t : splits.pairs[static_cast<std::size_t>(u)]) {
                pairTiles.set(t);
                pairsOfTile_[t] = 0;
            }
        }
        for (int u = 0; u < splits.pairCount; ++u) {
            for (const auto t : splits.pairs[static_cast<std::size_t>(u)]) pairsOfTile_[t] |= std::uint64_t{1} << u;
        }
        const auto pairsIn = [&](const B& need) {
            std::uint64_t m = 0;
            for (std::size_t k = 0; k < W; ++k) {
                for (std::uint64_t word = need.w[k] & pairTiles.w[k]; word; word &= word - 1) {
                    m |= pairsOfTile_[k * 64 + static_cast<std::size_t>(std::countr_zero(word))];
                }
            }
            return m;
        };
        for (int u = 0; u < splits.pairCount; ++u) {
            const auto& pu = splits.pairs[static_cast<std::size_t>(u)];
            std::uint64_t m = 0;
            for (std::size_t k = 0; k < 2; ++k) {
                const std::uint16_t t = pu[k], q = pu[1 - k];
                m |= pairsIn(needWith(t, q));
                if (twoSided_[t]) m |= pairsIn(sideNeed_[t][0]) & pairsIn(sideNeed_[t][1]);
            }
            waits[static_cast<std::size_t>(u)] = m & ~(std::uint64_t{1} << u);
        }
    }

    // Whether the pairs in `alive` wait on each other in a ring: one exists unless
    // repeatedly dropping the pairs that wait on nobody alive empties the set.
    static bool ring(const std::array<std::uint64_t, kMaxPairs>& waits, std::uint64_t alive) {
        for (bool changed = true; changed && alive;) {
            changed = false;
            for (std::uint64_t rest = alive; rest;) {
                const int u = std::countr_zero(rest);
                rest &= rest - 1;
                if ((waits[static_cast<std::size_t>(u)] & alive) == 0) {
                    alive &= ~(std::uint64_t{1} << u);
                    changed = true;
                }
            }
        }
        return alive != 0;
    }

    // Step 3: whether the fixed pairs hold a ring, or every combination of the groups'
    // splits does.
    static bool ringInEverySplit(const PairSplits& splits, const std::array<std::uint64_t, kMaxPairs>& waits) {
        if (ring(waits, splits.fixedMask)) return true;
        if (splits.choices == 0) return false;
        std::array<int, kMaxChoices> pick{};
        while (true) {
            std::uint64_t alive = splits.fixedMask;
            for (std::size_t k = 0; k < static_cast<std::size_t>(splits.choices); ++k) {
                alive |= splits.choice[k][static_cast<std::size_t>(pick[k])];
            }
            if (!ring(waits, alive)) return false;
            std::size_t k = 0;
            while (k < static_cast<std::size_t>(splits.choices) && ++pick[k] == splits.choiceCount[k]) pick[k++] = 0;
            if (k == static_cast<std::size_t>(splits.choices)) return true;
        }
    }

    static void orInto(B& a, const B& b) {
        for (std::size_t k = 0; k < W; ++k) a.w[k] |= b.w[k];
    }

    static B orBits(const B& a, const B& b) {
        B r;
        for (std::size_t k = 0; k < W; ++k) r.w[k] = a.w[k] | b.w[k];
        return r;
    }

    // How many free tiles have a free partner: the moves a position leaves open.
    int mobility(const std::vector<std::uint16_t>& free) const {
        int open = 0;
        for (const auto i : free) {
            const CTile& t = c_.tiles[i];
            if (Data::IsItemTileType(t.type)) ++open;
            if (t.matchClass != kNoClass) ++groupScratch_[groupIndex_[i]];
        }
        for (const auto i : free) {
            if (c_.tiles[i].matchClass == kNoClass) continue;
            int& count = groupScratch_[groupIndex_[i]];
            if (count >= 2) open += count;
            count = 0;
        }
        return open;
    }

    bool dfs(const State& s) {
        ++nodes_;
        if (outOfBudget()) return false;
        if (lost_.count(s.present)) return false;
        // Scratch lists per depth, kept between calls so a node allocates nothing.
        if (depth_ == childPool_.size()) {
            childPool_.emplace_back();
            nextPool_.emplace_back();
        }
        std::vector<Child>& children = childPool_[depth_];
        std::vector<Next>& nexts = nextPool_[depth_];
        ++depth_;
        const bool found = search(s, children, nexts);
        --depth_;
        return found;
    }

    struct Next {
        State state;
        Outcome outcome;
        int score;
        std::size_t child;
    };

    bool search(const State& s, std::vector<Child>& children, std::vector<Next>& nexts) {
        if (expand(s, children) && !lookAhead_) {
            // The first round dives on the plain order, which is enough for most deals.
            for (const Child& child : children) {
                State next = s;
                const Outcome outcome = play(next, child.move);
                if (outcome == Outcome::Dead) continue;
                line_.push_back(toIds(child.move));
                if (outcome == Outcome::Won || dfs(next)) return true;
                line_.pop_back();
                if (roundAborted_) return false;
            }
        } else if (!children.empty()) {
            // Later rounds look one move ahead: play every candidate, drop the dead ones,
            // and try first those that leave the most moves open.
            nexts.clear();
            for (std::size_t k = 0; k < children.size(); ++k) {
                State next = s;
                const Outcome outcome = play(next, children[k].move);
                if (outcome == Outcome::Dead) continue;
                if (outcome == Outcome::Won) {
                    line_.push_back(toIds(children[k].move));
                    return true;
                }
                if (lost_.count(next.present)) continue;
                int score = children.size() == 1 ? 0 : 64 * mobility(scratchFree_) + children[k].score;
                if (lookAheadNoise_ > 0)
                    score += static_cast<int>(rng_.Below(static_cast<std::uint64_t>(lookAheadNoise_)));
                nexts.push_back({next, outcome, score, k});
            }
            std::stable_sort(nexts.begin(), nexts.end(),
                             [](const Next& x, const Next& y) { return x.score > y.score; });
            for (const Next& n : nexts) {
                line_.push_back(toIds(children[n.child].move));
                if (dfs(n.state)) return true;
                line_.pop_back();
                if (roundAborted_) return false;
            }
        }
        if (!roundAborted_) lost_.insert(s.present);
        return false;
    }

    const Compiled& c_;
    const SolverOptions& options_;
    std::chrono::steady_clock::time_point start_;
    std::vector<B> required_;
    // For a plain tile with neighbours on both sides: what must be gone for each side to
    // open (the side's tiles and what they need).
    std::vector<std::array<B, 2>> sideNeed_;
    std::vector<bool> twoSided_;
    mutable std::vector<std::uint64_t> pairsOfTile_;  // lockedGroups' scratch: pairs by tile
    std::vector<B> dependents_;  // the tiles that need this one gone first
    std::vector<std::vector<std::uint16_t>> affects_;  // whose freedom this tile's leaving changes
    com::tarnwick::utils::Rng rng_;
    int noise_ = 0;           // random weight on a move's own score
    int lookAheadNoise_ = 0;  // random weight on the look-ahead's score
    bool lookAhead_ = false;
    std::uint64_t capNodes_ = 0;
    bool roundAborted_ = false;
    BitsSet<W, BitsHash<W>> lost_;
    std::vector<Move> line_;
    std::vector<std::uint16_t> scratchFree_;
    std::vector<Group> classes_;  // one per matching group, in the order of their first tile
    std::vector<std::size_t> groupIndex_;  // each selectable tile's group
    B selectable_, items_, walls_, bombs_;
    std::vector<char> inSet_;            // stubbornSet's marks, by group
    std::vector<std::size_t> setList_;   // stubbornSet's groups
    std::vector<std::uint16_t> goalTiles_;  // the bears and honey tiles the goals ask for
    B needed_;  // lockedGroups' input: the tiles that must leave (neededTiles)
    std::vector<std::uint16_t> expandFree_;
    std::vector<int> worth_;
    std::vector<B> groupTiles_;             // each matching group's tiles
    mutable std::vector<int> groupScratch_;  // mobility's counts, left at zero
    std::deque<std::vector<Child>> childPool_;  // a deque: growing it moves no list a caller holds
    std::deque<std::vector<Next>> nextPool_;
    std::size_t depth_ = 0;
    std::size_t groupCount_ = 0;
    std::uint64_t nodes_ = 0;
    bool aborted_ = false;
};

template <std::size_t W>
SolveResult run(const Compiled& c, const LevelAttempt& attempt, const SolverOptions& options) {
    Search<W> search(c, options);
    return search.Run(attempt.counters(), attempt.status());
}

}  // namespace

SolveResult Solver::Solve(const LevelAttempt& attempt, const SolverOptions& options) {
    const auto start = std::chrono::steady_clock::now();
    SolveResult result;
    const std::size_t n = attempt.board().TileCount();
    if (n <= MAX_TILES) {
        const Compiled c = compile(attempt);
        if (n <= 64) result = run<1>(c, attempt, options);
        else if (n <= 128) result = run<2>(c, attempt, options);
        else if (n <= 192) result = run<3>(c, attempt, options);
        else if (n <= 256) result = run<4>(c, attempt, options);
        else result = run<8>(c, attempt, options);
    }
    if (result.verdict == SolveVerdict::Winnable && options.verify) {
        LevelAttempt replay = attempt;
        for (const Move& move : result.moves) {
            if (!replay.Play(move).accepted) break;
        }
        if (replay.status() != AttemptStatus::Won) {
            result.verified = false;
            result.verdict = SolveVerdict::Unknown;
        }
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    result.milliseconds = spent.count();
    return result;
}

}  // namespace Mahjong::Gameplay
