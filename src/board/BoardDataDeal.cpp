// Dealing and re-dealing tile values, and the editor's item-tile operations.
//
// Both deals run the board backwards: they play it out by taking off every free tile
// again and again (the peel), and hand out values pair by pair in the order the tiles
// came off, so that each dealt pair was free together in that play-out. All randomness
// comes from the two shared generators, so a fixed seed repeats a deal.

#include <algorithm>

#include "board/BoardData.h"
#include "utils/RandomUtils.h"

namespace Mahjong::Gameplay::Data {

using com::tarnwick::utils::ListExtension;
using com::tarnwick::utils::RandomUtils;

// Repeats until no tile is free: free tiles of other kinds come off first (into
// otherKinds); an even batch of free normal tiles comes off in shuffled order; an odd batch
// comes off with the tiles that touch still-blocked tiles first (walked from the back), so
// the last tile of the batch is, where possible, one whose removal frees nothing. Tiles
// that are never free (walls, and what only a wall could uncover) stay on the board.
template <typename File>
void BoardData::peel(std::vector<TilePtr>& otherKinds, File&& file) {
    for (;;) {
        std::vector<TilePtr> free = getFreeTiles(false);
        if (free.empty()) return;

        const bool anyOtherKind =
            std::any_of(free.begin(), free.end(), [](const TilePtr& t) { return t->type != TileType::normal; });
        if (anyOtherKind) {
            for (const auto& tile : free) {
                if (tile->type == TileType::normal) continue;
                RemoveTile(tile->ID);
                otherKinds.push_back(tile);
            }
            continue;
        }

        if (free.size() % 2 == 0) {
            ListExtension::Shuffle(free);
            for (const auto& tile : free) {
                RemoveTile(tile->ID);
                file(tile);
            }
            continue;
        }

        std::vector<int> besideBlocked;
        for (const auto& blocked : getUnFreedTile(false)) checkTileIsFree(blocked->ID, besideBlocked);
        std::sort(besideBlocked.begin(), besideBlocked.end());
        for (std::size_t i = free.size(); i-- > 0;) {
            if (!std::binary_search(besideBlocked.begin(), besideBlocked.end(), free[i]->ID)) continue;
            RemoveTile(free[i]->ID);
            file(free[i]);
            free.erase(free.begin() + static_cast<std::ptrdiff_t>(i));
        }
        for (const auto& tile : free) {
            RemoveTile(tile->ID);
            file(tile);
        }
    }
}

void BoardData::AssignValuesToTiles(int level, bool /*isHardLevel*/) {
    std::vector<TilePtr> toDeal, preset, otherKinds;
    peel(otherKinds, [&](const TilePtr& tile) { (tile->value == 0 ? toDeal : preset).push_back(tile); });

    const std::vector<int> ordinary = RandomUtils::getRandomNormalTileValue(NORMAL_TILE_VALUE_COUNT);
    std::size_t nextOrdinary = 0;
    for (std::size_t i = 0; i < toDeal.size(); i += 2) {
        const TilePtr& t1 = toDeal[i];
        const TilePtr& t2 = i + 1 < toDeal.size() ? toDeal[i + 1] : t1;

        // Levels 1-6: ordinary symbols only; 7-28: 5 in 100 pairs are seasons or
        // flowers; from 29: also 4 in 100 bee pairs.
        const int b = RandomUtils::randomFromTo(0, 100);
        int v;
        if (level <= 6 || b <= 90 || (b >= 96 && level <= 28)) {
            v = ordinary[nextOrdinary % ordinary.size()];
            ++nextOrdinary;
        } else if (b <= 95) {
            v = RandomUtils::randomFromTo(SEASON_TILE_VALUE_FROM, BEE_TILE_VALUE);
        } else {
            v = BEE_TILE_VALUE;
        }

        t1->value = v;
        t2->value = v;
        // The two tiles of a season or flower pair usually show different pictures.
        if (isSeasonValue(v)) {
            t2->value = RandomUtils::randomFromTo(SEASON_TILE_VALUE_FROM, FLOWER_TILE_VALUE_FROM);
        } else if (isFlowerValue(v)) {
            t2->value = RandomUtils::randomFromTo(FLOWER_TILE_VALUE_FROM, BEE_TILE_VALUE);
        }
        addTile(t1);
        addTile(t2);  // a lone last tile is on the board already: nothing changes
    }
    for (const auto& tile : otherKinds) addTile(tile);
    for (const auto& tile : preset) addTile(tile);
}

void BoardData::ReassignValuesToTiles() {
    std::vector<TilePtr> removed, otherKinds;
    std::vector<int> values;
    peel(otherKinds, [&](const TilePtr& tile) {
        removed.push_back(tile);
        values.push_back(tile->value);
    });

    // Sorted, equal values and all seasons and all flowers lie next to each other, so
    // each re-dealt pair matches while every group has an even count.
    std::sort(values.begin(), values.end());
    for (std::size_t i = 0; i < removed.size(); i += 2) {
        const TilePtr& t1 = removed[i];
        t1->value = values[i];
        if (i + 1 < removed.size()) {
            removed[i + 1]->value = values[i + 1];
            addTile(t1);
            addTile(removed[i + 1]);
        } else {
            addTile(t1);
        }
    }
    for (const auto& tile : otherKinds) addTile(tile);
}

void BoardData::SetItemTile(TileType type, int amount) {
    if (amount <= 0) return;
    std::vector<TilePtr> normal;
    for (const auto& tile : tilesList_) {
        if (tile->type == TileType::normal) normal.push_back(tile);
    }
    ListExtension::Shuffle(normal);
    if (!IsItemTileType(type)) return;
    const std::size_t n = std::min(static_cast<std::size_t>(amount), normal.size());
    for (std::size_t i = 0; i < n; ++i) {
        normal[i]->type = type;
        normal[i]->value = 0;
    }
}

void BoardData::clearItemTileAndWrapped() {
    for (const auto& tile : tilesList_) {
        if (IsItemTileType(tile->type)) tile->type = TileType::normal;
        tile->wrappedType = WrappedType::None;
    }
}

}  // namespace Mahjong::Gameplay::Data
