// Tile values and matching: which pairs match, all pairs of the board for the bomb and the
// pre-start boosters, and a random group of free matching tiles for the hint.

#include <algorithm>

#include "board/BoardData.h"
#include "utils/RandomUtils.h"

namespace Mahjong::Gameplay::Data {

using com::tarnwick::utils::ListExtension;
using com::tarnwick::utils::RandomUtils;

// The upper bound is the first flower value and is excluded, so 38 to 41 pass and 42 does not.
bool BoardData::isSeasonValue(int value) {
    return value >= SEASON_TILE_VALUE_FROM && value < FLOWER_TILE_VALUE_FROM;
}

bool BoardData::isFlowerValue(int value) {
    return value >= FLOWER_TILE_VALUE_FROM && value < BEE_TILE_VALUE;
}

// The kind is tested too, because a tile of another kind may carry a number in this range.
bool BoardData::isSeasonTile(const TileData& tile) {
    return tile.type == TileType::normal && isSeasonValue(tile.value);
}

bool BoardData::isFlowerTile(const TileData& tile) {
    return tile.type == TileType::normal && isFlowerValue(tile.value);
}

// Each group is represented by its own lowest value, so a key cannot collide with an ordinary one:
// 40 gives 38, 44 gives 42, 46 stays 46.
int BoardData::getValueKey(int value) {
    if (isSeasonValue(value)) return SEASON_TILE_VALUE_FROM;
    if (isFlowerValue(value)) return FLOWER_TILE_VALUE_FROM;
    return value;
}

bool BoardData::isMatchedPair(const TileData& tile1, const TileData& tile2) {
    // Two golden tiles match whatever their values, so this has to come before the value
    // comparison.
    if (tile1.type == TileType::gold && tile2.type == TileType::gold) return true;
    if (tile1.type != tile2.type) return false;
    if (tile1.value == tile2.value) return true;
    // Past this point the values differ, and only normal tiles can still match: 39 with 41 does,
    // 41 with 42 does not.
    if (tile1.type != TileType::normal) return false;
    if (isSeasonValue(tile1.value) && isSeasonValue(tile2.value)) return true;
    if (isFlowerValue(tile1.value) && isFlowerValue(tile2.value)) return true;
    return false;
}

namespace {

// Tiles grouped by value key, the groups in the order their keys first appear.
std::vector<std::vector<TilePtr>> groupByValueKey(const std::vector<TilePtr>& tiles) {
    // keys[i] belongs to groups[i], so both vectors must grow together. Values 5, 39, 5, 41 give
    // the groups 5, 5 and 39, 41.
    std::vector<int> keys;
    std::vector<std::vector<TilePtr>> groups;
    for (const auto& tile : tiles) {
        const int key = BoardData::getValueKey(tile->value);
        const auto it = std::find(keys.begin(), keys.end(), key);
        if (it == keys.end()) {
            keys.push_back(key);
            groups.push_back({tile});
        } else {
            groups[static_cast<std::size_t>(it - keys.begin())].push_back(tile);
        }
    }
    return groups;
}

}  // namespace

std::vector<TilePtr> BoardData::getMatchTiles(bool forceRandomMatch) const {
    std::vector<TilePtr> candidates;
    for (const auto& tile : tilesList_) {
        if (tile->type == TileType::normal || tile->type == TileType::gold) candidates.push_back(tile);
    }

    // Within a group, tiles of higher layers pair first; an odd last tile is left out.
    std::vector<TilePtr> pairs;
    for (auto& group : groupByValueKey(candidates)) {
        // Layers 0, 2, 1 become 2, 1, 0: the first two pair up and the tile on layer 0 is left
        // out. Equal layers keep board order.
        std::stable_sort(group.begin(), group.end(),
                         [](const TilePtr& a, const TilePtr& b) { return a->layerIndex > b->layerIndex; });
        for (std::size_t i = 0; i + 1 < group.size(); i += 2) {
            pairs.push_back(group[i]);
            pairs.push_back(group[i + 1]);
        }
    }

    std::vector<std::size_t> positions;
    // Only the even start positions are reordered, so the two tiles of a pair stay together.
    for (std::size_t p = 0; p < pairs.size(); p += 2) positions.push_back(p);
    if (forceRandomMatch) {
        ListExtension::Shuffle(positions);
    } else {
        std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
            // The first tile of a pair is never on a lower layer than the second, so it stands for
            // the pair.
            return pairs[a]->layerIndex > pairs[b]->layerIndex;
        });
    }

    std::vector<TilePtr> result;
    result.reserve(pairs.size());
    for (const std::size_t p : positions) {
        result.push_back(pairs[p]);
        result.push_back(pairs[p + 1]);
    }
    return result;
}

std::vector<TilePtr> BoardData::GetRandomMatchFreeTiles() const {
    std::vector<TilePtr> free = getFreeTiles(true);
    // Sorting first makes groupByValueKey return the groups in ascending value order instead of
    // board order.
    std::stable_sort(free.begin(), free.end(), [](const TilePtr& a, const TilePtr& b) { return a->value < b->value; });
    auto groups = groupByValueKey(free);
    std::erase_if(groups, [](const auto& group) { return group.size() < 2; });
    // Has to come before the draw, which needs at least one group to choose from.
    if (groups.empty()) return {};
    const int chosen = RandomUtils::randomFromTo(0, static_cast<int>(groups.size()));
    // The whole group is returned, so three free tiles of one key give three tiles, not a pair.
    return groups[static_cast<std::size_t>(chosen)];
}

}  // namespace Mahjong::Gameplay::Data
