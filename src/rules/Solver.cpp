// The solver's search over a compact copy of the board. The end of a turn below is the one
// of LevelAttempt::OnEndTurn step for step; a found line is replayed through LevelAttempt.

#include "rules/Solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <unordered_map>
#include <unordered_set>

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

struct Compiled {
    std::vector<CTile> tiles;
    std::vector<GameCondition> goals;
    bool rescueBear = false;
    bool luggage = false;
    bool needAllNormal = false;  // the normal goal: every normal and golden tile must go
    bool needAllGold = false;
    // A bomb takes covered tiles, so what lies on a tile may go before it is free.
    bool bombTiles = false;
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
            if (it != index.end() && std::find(out.begin(), out.end(), it->second) == out.end()) out.push_back(it->second);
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
            if (t.y + t.height <= BoardData::BOARD_HEIGHT - 1) collect(ct.bottom, t.layerIndex, t.x + col, t.y + t.height);
        }
        for (int col = 0; col < t.width; ++col) {
            for (int r = 0; r < t.height; ++r) {
                for (int l = t.layerIndex + 1; l <= BoardData::MAX_LAYER_INDEX; ++l) collect(ct.above, l, t.x + col, t.y + r);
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
    return c;
}

enum class Outcome { Alive, Won, Dead };

template <std::size_t W>
class Search {
public:
    using B = Bits<W>;

    struct State {
        B present;
        GoalCounters counters;
    };

    Search(const Compiled& c, const SolverOptions& options) : c_(c), options_(options) {
        start_ = std::chrono::steady_clock::now();
        const std::size_t n = c_.tiles.size();
        required_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Tiles that must leave before tile i can be free, bombs aside: everything on
            // it, both sides of a wrapped tile, all four of a double-wrapped one, and what
            // those need in turn.
            std::vector<std::uint16_t> todo{static_cast<std::uint16_t>(i)};
            B seen;
            while (!todo.empty()) {
                const auto k = todo.back();
                todo.pop_back();
                const CTile& t = c_.tiles[k];
                const auto need = [&](const std::vector<std::uint16_t>& side) {
                    for (const auto j : side) {
                        if (!seen.test(j)) {
                            seen.set(j);
                            todo.push_back(j);
                        }
                    }
                };
                need(t.above);
                if (t.wrap == WrappedType::Wrapped || t.wrap == WrappedType::DoubleWrapped) {
                    need(t.left);
                    need(t.right);
                }
                if (t.wrap == WrappedType::DoubleWrapped) {
                    need(t.top);
                    need(t.bottom);
                }
            }
            required_[i] = seen;
        }
        masks_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const CTile& t = c_.tiles[i];
            const std::vector<std::uint16_t>* sides[5] = {&t.above, &t.left, &t.right, &t.top, &t.bottom};
            for (int k = 0; k < 5; ++k) {
                for (const auto j : *sides[k]) masks_[i][static_cast<std::size_t>(k)].set(j);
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
        root.counters = counters;
        if (status == AttemptStatus::Won) {
            result.verdict = SolveVerdict::Winnable;
        } else if (status == AttemptStatus::NoMoreMoves) {
            result.verdict = SolveVerdict::Unwinnable;
        } else {
            // Restarts with a growing node cap and shuffled ties: a search that went wrong
            // early is cut short instead of combing a lost region to the end. Positions
            // proven lost stay known across restarts; the last round runs to the budget.
            std::uint64_t cap = 2000;
            for (int round = 0;; ++round) {
                noise_ = round <= 1 ? 0 : 3 + round;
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
                cap *= 2;
            }
        }
        result.nodes = nodes_;
        return result;
    }

private:
    bool isFree(std::size_t i, const B& p) const {
        const CTile& t = c_.tiles[i];
        if (t.type == TileType::block) return false;
        const auto& m = masks_[i];
        if (m[0].intersects(p)) return false;
        switch (t.wrap) {
            case WrappedType::Wrapped: return !m[1].intersects(p) && !m[2].intersects(p);
            case WrappedType::DoubleWrapped:
                return !m[1].intersects(p) && !m[2].intersects(p) && !m[3].intersects(p) && !m[4].intersects(p);
            default: return !m[1].intersects(p) || !m[2].intersects(p);
        }
    }

    void freeList(const B& p, std::vector<std::uint16_t>& out) const {
        out.clear();
        for (std::size_t k = 0; k < W; ++k) {
            std::uint64_t word = p.w[k];
            while (word) {
                const std::size_t i = k * 64 + static_cast<std::size_t>(std::countr_zero(word));
                word &= word - 1;
                if (isFree(i, p)) out.push_back(static_cast<std::uint16_t>(i));
            }
        }
    }

    static void lower(int& counter, int amount) { counter = std::max(counter - amount, 0); }

    void matchPair(State& s, std::size_t a, std::size_t b) const {
        if (c_.tiles[a].type == TileType::gold) lower(s.counters.totalGold, 2);
        lower(s.counters.totalNormalAndWrappedTiles, 2);
        s.present.reset(a);
        s.present.reset(b);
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
        std::stable_sort(pairs.begin(), pairs.end(),
                         [&](const auto& x, const auto& y) { return c_.tiles[x.first].layer > c_.tiles[y.first].layer; });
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
        freeList(s.present, free);
        const auto sweep = [&](auto isKind, int& counter) {
            bool any = false;
            while (true) {
                bool removed = false;
                for (const auto i : free) {
                    if (!isKind(c_.tiles[i].type)) continue;
                    s.present.reset(i);
                    lower(counter, 1);
                    removed = true;
                }
                if (!removed) break;
                any = true;
                freeList(s.present, free);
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
                        s.present.reset(i);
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
            s.present.reset(static_cast<std::size_t>(m.tile1));
            if (c_.tiles[static_cast<std::size_t>(m.tile1)].type == TileType::bomb) {
                std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs;
                bombPairs(s.present, BOMB_TILE_PAIRS, pairs);
                for (const auto& [a, b] : pairs) matchPair(s, a, b);
            }
        } else {
            matchPair(s, static_cast<std::size_t>(m.tile1), static_cast<std::size_t>(m.tile2));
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
        std::vector<std::uint16_t> free;
        freeList(s.present, free);
        bool itemOnBoard = false;
        for (std::size_t i = 0; i < c_.tiles.size() && !itemOnBoard; ++i) {
            itemOnBoard = s.present.test(i) && Data::IsItemTileType(c_.tiles[i].type);
        }
        // Remaining and free tiles of each matching group.
        for (std::size_t g = 0; g < groupCount_; ++g) {
            classes_[g].remaining.clear();
            classes_[g].free.clear();
        }
        groupCount_ = 0;
        for (std::size_t i = 0; i < c_.tiles.size(); ++i) {
            if (!s.present.test(i) || c_.tiles[i].matchClass == kNoClass) continue;
            groupOf(c_.tiles[i].matchClass).remaining.push_back(static_cast<std::uint16_t>(i));
        }
        for (const auto i : free) {
            if (c_.tiles[i].matchClass != kNoClass) groupOf(c_.tiles[i].matchClass).free.push_back(i);
        }
        if (!c_.bombTiles && lockedGroups(s.present)) return false;
        // With an item tile on the board a lone item tile can be the only free tile of a
        // winning line, which the no-move test counts as no move; the shortcut is then
        // not safe.
        for (std::size_t gi = 0; gi < groupCount_; ++gi) {
            const Group& g = classes_[gi];
            if (itemOnBoard) break;
            if (g.free.size() >= 2 && g.free.size() == g.remaining.size() && g.free.size() % 2 == 0) {
                children.push_back({Move::Pair(g.free[0], g.free[1]), 0});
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
            const Group& g = classes_[gi];
            for (std::size_t x = 0; x < g.free.size(); ++x) {
                for (std::size_t y = x + 1; y < g.free.size(); ++y) {
                    const CTile& a = c_.tiles[g.free[x]];
                    const CTile& b = c_.tiles[g.free[y]];
                    int score = 8 * (popcount(dependents_[g.free[x]], s.present) +
                                     popcount(dependents_[g.free[y]], s.present)) +
                                4 * (a.blocks + b.blocks) + a.layer + b.layer;
                    if (g.remaining.size() == 2) score += 8;
                    if (noise_ > 0) score += static_cast<int>(rng_.Below(static_cast<std::uint64_t>(noise_) * 4));
                    children.push_back({Move::Pair(g.free[x], g.free[y]), score});
                }
            }
        }
        std::stable_sort(children.begin(), children.end(),
                         [](const Child& x, const Child& y) { return x.score > y.score; });
        return true;
    }

    static int popcount(const B& a, const B& p) {
        int n = 0;
        for (std::size_t k = 0; k < W; ++k) n += std::popcount(a.w[k] & p.w[k]);
        return n;
    }

    // Two tiles can be taken together only if neither must leave before the other is free.
    bool compatible(std::uint16_t a, std::uint16_t b) const { return !required_[a].test(b) && !required_[b].test(a); }

    // Whether some group that must be cleared can never be: (without bomb tiles, what lies
    // on a tile stays until it is taken, so the fixed "must leave first" relation holds)
    //  - its remaining tiles (two or four) cannot be split into pairs of tiles that could
    //    be free together;
    //  - pairs whose tiles are fixed wait on each other in a ring.
    bool lockedGroups(const B& p) const {
        // The pairs whose tiles are fixed: the last two of a group, or the only split of
        // four.
        std::array<std::array<std::uint16_t, 2>, 64> pairs{};
        int pairCount = 0;
        const auto fix = [&](std::uint16_t a, std::uint16_t b) {
            if (pairCount < 64) pairs[static_cast<std::size_t>(pairCount++)] = {a, b};
        };
        for (std::size_t gi = 0; gi < groupCount_; ++gi) {
            const Group& g = classes_[gi];
            const bool needed = g.key == kGoldClass ? c_.needAllGold : c_.needAllNormal;
            if (!needed) continue;
            const auto& r = g.remaining;
            if (r.size() == 2) {
                if (!compatible(r[0], r[1])) return true;
                fix(r[0], r[1]);
            } else if (r.size() == 4) {
                const bool s1 = compatible(r[0], r[1]) && compatible(r[2], r[3]);
                const bool s2 = compatible(r[0], r[2]) && compatible(r[1], r[3]);
                const bool s3 = compatible(r[0], r[3]) && compatible(r[1], r[2]);
                if (!s1 && !s2 && !s3) return true;
                if (s1 + s2 + s3 == 1) {
                    if (s1) fix(r[0], r[1]), fix(r[2], r[3]);
                    if (s2) fix(r[0], r[2]), fix(r[1], r[3]);
                    if (s3) fix(r[0], r[3]), fix(r[1], r[2]);
                }
            }
        }
        if (pairCount < 2) return false;
        // Pair u waits on pair v when a tile of u needs a tile of v gone first.
        std::array<std::uint64_t, 64> waits{};
        for (int u = 0; u < pairCount; ++u) {
            const auto& pu = pairs[static_cast<std::size_t>(u)];
            const B need = orBits(required_[pu[0]], required_[pu[1]]);
            for (int v = 0; v < pairCount; ++v) {
                const auto& pv = pairs[static_cast<std::size_t>(v)];
                if (u != v && (need.test(pv[0]) || need.test(pv[1]))) waits[static_cast<std::size_t>(u)] |= std::uint64_t{1} << v;
            }
        }
        // A ring exists unless repeatedly dropping pairs that wait on nobody empties the set.
        std::uint64_t alive = pairCount == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << pairCount) - 1;
        bool changed = true;
        while (changed && alive) {
            changed = false;
            for (int u = 0; u < pairCount; ++u) {
                const std::uint64_t bit = std::uint64_t{1} << u;
                if ((alive & bit) && (waits[static_cast<std::size_t>(u)] & alive) == 0) {
                    alive &= ~bit;
                    changed = true;
                }
            }
        }
        (void)p;
        return alive != 0;
    }

    static B orBits(const B& a, const B& b) {
        B r;
        for (std::size_t k = 0; k < W; ++k) r.w[k] = a.w[k] | b.w[k];
        return r;
    }

    struct Group {
        int key;
        std::vector<std::uint16_t> remaining, free;
    };
    Group& groupOf(int key) {
        for (std::size_t k = 0; k < groupCount_; ++k) {
            Group& g = classes_[k];
            if (g.key == key) return g;
        }
        if (groupCount_ == classes_.size()) classes_.push_back({key, {}, {}});
        Group& g = classes_[groupCount_++];
        g.key = key;
        return g;
    }

    // How many free tiles have a free partner: the moves a position leaves open.
    int mobility(const std::vector<std::uint16_t>& free) const {
        std::array<int, 64> keys{};
        std::array<int, 64> counts{};
        int groups = 0, items = 0;
        for (const auto i : free) {
            const CTile& t = c_.tiles[i];
            if (Data::IsItemTileType(t.type)) ++items;
            if (t.matchClass == kNoClass) continue;
            int g = 0;
            while (g < groups && keys[static_cast<std::size_t>(g)] != t.matchClass) ++g;
            if (g == groups) {
                if (groups == 64) continue;
                keys[static_cast<std::size_t>(groups++)] = t.matchClass;
            }
            ++counts[static_cast<std::size_t>(g)];
        }
        int open = items;
        for (int g = 0; g < groups; ++g) {
            if (counts[static_cast<std::size_t>(g)] >= 2) open += counts[static_cast<std::size_t>(g)];
        }
        return open;
    }

    bool dfs(const State& s) {
        ++nodes_;
        if (outOfBudget()) return false;
        if (lost_.count(s.present)) return false;
        std::vector<Child> children;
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
            struct Next {
                State state;
                Outcome outcome;
                int score;
                std::size_t child;
            };
            std::vector<Next> nexts;
            nexts.reserve(children.size());
            for (std::size_t k = 0; k < children.size(); ++k) {
                State next = s;
                const Outcome outcome = play(next, children[k].move);
                if (outcome == Outcome::Dead) continue;
                if (outcome == Outcome::Won) {
                    line_.push_back(toIds(children[k].move));
                    return true;
                }
                if (lost_.count(next.present)) continue;
                const int score = children.size() == 1 ? 0 : 64 * mobility(scratchFree_) + children[k].score;
                nexts.push_back({next, outcome, score, k});
            }
            std::stable_sort(nexts.begin(), nexts.end(), [](const Next& x, const Next& y) { return x.score > y.score; });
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
    std::vector<B> dependents_;  // the tiles that need this one gone first
    std::vector<std::array<B, 5>> masks_;  // the tiles above, left, right, top and bottom
    com::tarnwick::utils::Rng rng_;
    int noise_ = 0;
    bool lookAhead_ = false;
    std::uint64_t capNodes_ = 0;
    bool roundAborted_ = false;
    std::unordered_set<B, BitsHash<W>> lost_;
    std::vector<Move> line_;
    std::vector<std::uint16_t> scratchFree_;
    std::vector<Group> classes_;  // the first groupCount_ are in use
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
