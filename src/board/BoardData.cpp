// Storage of the board and the free rule.

#include "board/BoardData.h"

#include <algorithm>

namespace Mahjong::Gameplay::Data {

// --- Storage -------------------------------------------------------------------------

BoardData::BoardData(const BoardData& other) {
    // Each tile is cloned and goes through addTile, so the copy gets its own index and layer
    // counts. Copying the index directly would leave it pointing at the other board's tiles.
    // Walking the list, not the dictionary, keeps the board order.
    tilesDict_.reserve(other.tilesList_.size());
    tilesList_.reserve(other.tilesList_.size());
    for (const auto& tile : other.tilesList_) addTile(std::make_shared<TileData>(*tile));
}

// The copy is complete before this board changes, so an exception while cloning leaves the old
// contents in place.
BoardData& BoardData::operator=(const BoardData& other) {
    if (this != &other) {
        BoardData copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// The four containers describe the same tiles and have to be emptied together. The index holds
// plain addresses, which would dangle once the last shared pointer to a tile is gone.
void BoardData::Clear() {
    tilesDict_.clear();
    tilesList_.clear();
    occupiedCells_.Clear();
    layerCounts_.clear();
}

TilePtr BoardData::AddTile(int layer, int x, int y, TileType type, int value) {
    return addTile(std::make_shared<TileData>(layer, x, y, type, value));
}

TilePtr BoardData::AddTile(std::span<const int> rawData) {
    // The length is tested before the TileData constructor gets the record.
    if (rawData.size() < RAW_RECORD_MIN_SIZE) return nullptr;
    return addTile(std::make_shared<TileData>(rawData));
}

TilePtr BoardData::addTile(TilePtr tileData) {
    // All checks run before the first write, so a refused tile leaves the board as it was. The
    // null test comes first because the overlap test dereferences the pointer.
    if (!tileData || checkTileOverlapOccupiedCells(*tileData) || tilesDict_.count(tileData->ID)) return nullptr;
    tilesDict_.emplace(tileData->ID, tileData);
    tilesList_.push_back(tileData);
    ++layerCounts_[tileData->layerIndex];
    // The index stores the object's address, not a shared pointer. The entries in the dictionary
    // and the list keep that address valid.
    addOccupiedCells(*tileData);
    return tileData;
}

TilePtr BoardData::RemoveTile(int tileID) {
    const auto it = tilesDict_.find(tileID);
    if (it == tilesDict_.end()) return nullptr;
    // This copy of the pointer keeps the tile alive after both containers drop it, and it stays
    // usable once erase has invalidated the iterator.
    TilePtr tile = it->second;
    removeOccupiedCells(*tile);
    tilesDict_.erase(it);
    // Erasing from the middle is linear but keeps the order of the remaining tiles, which swapping
    // with the last one would not.
    tilesList_.erase(std::find(tilesList_.begin(), tilesList_.end(), tile));
    // A layer whose count reaches zero loses its entry. visitSide relies on this when it takes the
    // first and last keys as the lowest and highest layers in use.
    if (const auto layer = layerCounts_.find(tile->layerIndex); layer != layerCounts_.end() && --layer->second == 0) {
        layerCounts_.erase(layer);
    }
    return tile;
}

TilePtr BoardData::RemoveTile(int layer, int x, int y) {
    const TileData* tile = occupiedCells_.Find(CellKey(layer, x, y));
    return tile ? RemoveTile(tile->ID) : nullptr;
}

TilePtr BoardData::GetTileAt(int layer, int x, int y) const {
    const TileData* tile = occupiedCells_.Find(CellKey(layer, x, y));
    // The index gives only a raw pointer, so the dictionary is asked for the shared one that owns
    // the tile.
    return tile ? GetTile(tile->ID) : nullptr;
}

TilePtr BoardData::GetTile(int tileID) const {
    const auto it = tilesDict_.find(tileID);
    return it == tilesDict_.end() ? nullptr : it->second;
}

// Tests each cell of the footprint: a 2 by 2 tile at x 4, y 6 tests (4,6), (5,6), (4,7) and (5,7).
// The 64-bit counters keep the additions from overflowing int.
bool BoardData::checkTileOverlapOccupiedCells(const TileData& tileData) const {
    for (std::int64_t r = 0; r < tileData.height; ++r) {
        for (std::int64_t c = 0; c < tileData.width; ++c) {
            if (occupiedCells_.Contains(CellKey(tileData.layerIndex, tileData.x + c, tileData.y + r))) return true;
        }
    }
    return false;
}

// Does no overlap test of its own. addTile calls it only after checkTileOverlapOccupiedCells has
// found every cell uncovered.
void BoardData::addOccupiedCells(const TileData& tileData) {
    for (std::int64_t r = 0; r < tileData.height; ++r) {
        for (std::int64_t c = 0; c < tileData.width; ++c) {
            occupiedCells_.Insert(CellKey(tileData.layerIndex, tileData.x + c, tileData.y + r), &tileData);
        }
    }
}

// The keys are computed again from the tile's present layer, position and size, so these must not
// change while the tile is on the board, or its old cells would stay covered.
void BoardData::removeOccupiedCells(const TileData& tileData) {
    for (std::int64_t r = 0; r < tileData.height; ++r) {
        for (std::int64_t c = 0; c < tileData.width; ++c) {
            const std::int32_t key = CellKey(tileData.layerIndex, tileData.x + c, tileData.y + r);
            // Only the tile's own cells: a key that another tile covers stays with it.
            if (occupiedCells_.Find(key) == &tileData) occupiedCells_.Erase(key);
        }
    }
}

// Adds to whatever the board already holds, without clearing it. If the second of three records
// overlaps the first, the first stays and the third is not tried.
bool BoardData::ParseRawData(const std::vector<RawTileRecord>& rawData) {
    for (const auto& record : rawData) {
        if (!AddTile(std::span<const int>(record))) return false;
    }
    return true;
}

std::vector<RawTileRecord> BoardData::ToRawData() const {
    std::vector<RawTileRecord> records;
    records.reserve(tilesList_.size());
    for (const auto& tile : tilesList_) records.push_back(tile->ToRawData());
    return records;
}

std::map<TileType, int> BoardData::CountEveryTileByType() const {
    std::map<TileType, int> counts;
    // Starting each kind at zero is what makes kinds without tiles appear in the result.
    for (int t = TILE_TYPE_FIRST; t <= TILE_TYPE_LAST; ++t) counts.emplace(static_cast<TileType>(t), 0);
    for (const auto& tile : tilesList_) {
        // A kind the game does not know has no entry to count under.
        if (const auto it = counts.find(tile->type); it != counts.end()) ++it->second;
    }
    return counts;
}

std::vector<std::pair<TileType, int>> BoardData::getTotalTileByType() const {
    std::vector<std::pair<TileType, int>> counts;
    for (const auto& tile : tilesList_) {
        // A vector with a linear search keeps the order of first appearance: gold, normal, gold
        // gives gold 2, then normal 1.
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& e) { return e.first == tile->type; });
        if (it == counts.end()) {
            counts.emplace_back(tile->type, 1);
        } else {
            ++it->second;
        }
    }
    return counts;
}

std::vector<TilePtr> BoardData::getTilesByLayer(int layerIndex) const {
    std::vector<TilePtr> tiles;
    for (const auto& tile : tilesList_) {
        if (tile->layerIndex == layerIndex) tiles.push_back(tile);
    }
    return tiles;
}

// --- Free tiles and open sides -----------------------------------------------------
//
// A side is the column or row of cells touching the tile's edge on its own layer; "above"
// is the tile's footprint on every higher layer up to 9. A side outside the grid is open.
// Cells are visited rows top to bottom for left and right, columns left to right for top
// and bottom, and for above column by column, row by row, layer by layer upwards.

template <typename Visit>
bool BoardData::visitSide(const TileData& tile, Side side, Visit&& visit) const {
    // The visitor returns true to stop, and the result tells whether it did. A tile covering
    // several cells of the side is visited once for each. The cells looked at lie outside the
    // tile's own footprint, so a tile does not block itself.
    const std::int64_t L = tile.layerIndex, x = tile.x, y = tile.y, w = tile.width, h = tile.height;
    const OccupancyIndex& cells = occupiedCells_;
    switch (side) {
        case kLeft:
            if (x - 1 < 0) return false;
            for (std::int64_t r = 0; r < h; ++r) {
                if (const TileData* t = cells.At(L, x - 1, y + r); t && visit(t)) return true;
            }
            return false;
        case kRight:
            // A tile of width 2 at x 22 ends at the last column: 22 + 2 is 24, greater than 23, so
            // its right side is open.
            if (x + w > BOARD_WIDTH - 1) return false;
            for (std::int64_t r = 0; r < h; ++r) {
                if (const TileData* t = cells.At(L, x + w, y + r); t && visit(t)) return true;
            }
            return false;
        case kTop:
            if (y - 1 < 0) return false;
            for (std::int64_t c = 0; c < w; ++c) {
                if (const TileData* t = cells.At(L, x + c, y - 1); t && visit(t)) return true;
            }
            return false;
        case kBottom:
            if (y + h > BOARD_HEIGHT - 1) return false;
            for (std::int64_t c = 0; c < w; ++c) {
                if (const TileData* t = cells.At(L, x + c, y + h); t && visit(t)) return true;
            }
            return false;
        case kAbove: {
            // The empty test protects begin() and rbegin() below, which must not be dereferenced
            // on an empty map.
            if (L + 1 > MAX_LAYER_INDEX || layerCounts_.empty()) return false;
            // Only layers that hold tiles can cover anything.
            const std::int64_t lo = std::max<std::int64_t>(L + 1, layerCounts_.begin()->first);
            // For a tile on layer 2 with layers 0, 3 and 5 in use, lo is 3 and hi is 5. For a tile
            // on layer 5, lo is 6 and exceeds hi, so nothing can cover it.
            const std::int64_t hi = std::min<std::int64_t>(MAX_LAYER_INDEX, layerCounts_.rbegin()->first);
            if (lo > hi) return false;
            auto footprint = [&](auto&& eachLayer) {
                for (std::int64_t c = 0; c < w; ++c) {
                    for (std::int64_t r = 0; r < h; ++r) {
                        if (eachLayer(x + c, y + r)) return true;
                    }
                }
                return false;
            };
            // As hi is at most 9, a wider span needs negative layers. Lowest layer -20 and highest
            // 3 give lo -19 for a tile on -20, a span of 22, which goes to the sparse walk below.
            if (hi - lo <= LAYER_COUNT) {
                return footprint([&](std::int64_t cx, std::int64_t cy) {
                    for (std::int64_t l = lo; l <= hi; ++l) {
                        if (const TileData* t = cells.At(l, cx, cy); t && visit(t)) return true;
                    }
                    return false;
                });
            }
            // Layers far apart (a damaged level): visit the occupied ones only.
            std::vector<std::int64_t> layers;
            // The cast is in range, since lo lies between the lowest key and hi. The map is
            // sorted, so the layers come out ascending, as in the dense loop.
            for (auto it = layerCounts_.lower_bound(static_cast<int>(lo)); it != layerCounts_.end() && it->first <= hi;
                 ++it) {
                layers.push_back(it->first);
            }
            return footprint([&](std::int64_t cx, std::int64_t cy) {
                for (const std::int64_t l : layers) {
                    if (const TileData* t = cells.At(l, cx, cy); t && visit(t)) return true;
                }
                return false;
            });
        }
    }
    return false;
}

// The visitor stops at the first tile found, so a covered side is settled without looking at the
// rest.
bool BoardData::sideIsEmpty(const TileData& tile, Side side) const {
    return !visitSide(tile, side, [](const TileData*) { return true; });
}

void BoardData::appendSide(const TileData& tile, Side side, std::vector<int>& out, bool& empty) const {
    // Duplicates are dropped only within this side. With 7 already in the list and a side showing
    // 9, 9, 7, the list becomes 7, 9, 7.
    const std::size_t groupStart = out.size();
    empty = true;
    visitSide(tile, side, [&](const TileData* t) {
        empty = false;
        if (std::find(out.begin() + static_cast<std::ptrdiff_t>(groupStart), out.end(), t->ID) == out.end()) {
            out.push_back(t->ID);
        }
        // Returning false keeps the walk going, so the side is collected in full.
        return false;
    });
}

bool BoardData::checkTileIsFree(int tileID, std::vector<int>& collidedTiles) const {
    const auto it = tilesDict_.find(tileID);
    if (it == tilesDict_.end()) return false;
    const TileData& tile = *it->second;
    if (tile.type == TileType::block) return false;

    bool left = true, right = true, above = true, top = true, bottom = true;
    // All three sides are collected before the wrapping is considered, so the list is complete
    // even when the first side already decides the answer.
    appendSide(tile, kLeft, collidedTiles, left);
    appendSide(tile, kRight, collidedTiles, right);
    appendSide(tile, kAbove, collidedTiles, above);
    switch (tile.wrappedType) {
        case WrappedType::Wrapped:
            return above && left && right;
        case WrappedType::DoubleWrapped:
            appendSide(tile, kTop, collidedTiles, top);
            appendSide(tile, kBottom, collidedTiles, bottom);
            return above && left && right && top && bottom;
        default:
            // One open side is enough here: a tile with a neighbour on the left, none on the right
            // and nothing above is free, while the same tile wrapped is not.
            return above && (left || right);
    }
}

bool BoardData::checkTileIsFreeLite(int tileID) const {
    const auto it = tilesDict_.find(tileID);
    return it != tilesDict_.end() && checkTileIsFreeLite(*it->second);
}

// Must give the same answer as checkTileIsFree. It collects no IDs, so it can stop at the first
// side that settles the matter.
bool BoardData::checkTileIsFreeLite(const TileData& tile) const {
    if (tile.type == TileType::block) return false;
    switch (tile.wrappedType) {
        case WrappedType::Wrapped:
            return sideIsEmpty(tile, kLeft) && sideIsEmpty(tile, kRight) && sideIsEmpty(tile, kAbove);
        case WrappedType::DoubleWrapped:
            return sideIsEmpty(tile, kLeft) && sideIsEmpty(tile, kRight) && sideIsEmpty(tile, kTop) &&
                   sideIsEmpty(tile, kBottom) && sideIsEmpty(tile, kAbove);
        default:
            return (sideIsEmpty(tile, kLeft) || sideIsEmpty(tile, kRight)) && sideIsEmpty(tile, kAbove);
    }
}

// Looks at neighbours only, not at kind or wrapping, so a wall can report open sides although it
// is never free.
bool BoardData::checkOpenSideOfTile(int tileID, bool& openLeft, bool& openRight, bool& openTop, bool& openBottom,
                                    bool& openAbove) const {
    const auto it = tilesDict_.find(tileID);
    if (it == tilesDict_.end()) return false;
    const TileData& tile = *it->second;
    openLeft = sideIsEmpty(tile, kLeft);
    openRight = sideIsEmpty(tile, kRight);
    openTop = sideIsEmpty(tile, kTop);
    openBottom = sideIsEmpty(tile, kBottom);
    openAbove = sideIsEmpty(tile, kAbove);
    return true;
}

// The result is a snapshot holding shared pointers, so a caller may remove tiles from the board
// while walking it. With the flag set only kind normal passes; wrapping is a separate field and
// does not exclude a tile.
std::vector<TilePtr> BoardData::getFreeTiles(bool checkNormalAndWrappedTilesOnly) const {
    std::vector<TilePtr> tiles;
    for (const auto& tile : tilesList_) {
        if (checkNormalAndWrappedTilesOnly && tile->type != TileType::normal) continue;
        if (checkTileIsFreeLite(*tile)) tiles.push_back(tile);
    }
    return tiles;
}

// The complement of getFreeTiles under the same filter. Without the filter it includes every wall.
std::vector<TilePtr> BoardData::getUnFreedTile(bool checkNormalAndWrappedTilesOnly) const {
    std::vector<TilePtr> tiles;
    for (const auto& tile : tilesList_) {
        if (checkNormalAndWrappedTilesOnly && tile->type != TileType::normal) continue;
        if (!checkTileIsFreeLite(*tile)) tiles.push_back(tile);
    }
    return tiles;
}

std::vector<int> BoardData::getFreeTilesIDs(bool checkNormalAndWrappedTilesOnly) const {
    std::vector<int> ids;
    for (const auto& tile : tilesList_) {
        if (checkNormalAndWrappedTilesOnly && tile->type != TileType::normal) continue;
        if (checkTileIsFreeLite(*tile)) ids.push_back(tile->ID);
    }
    return ids;
}

std::vector<TilePtr> BoardData::getWrappedTiles() const {
    std::vector<TilePtr> tiles;
    for (const auto& tile : tilesList_) {
        // Kind is not looked at, only the wrapping.
        if (tile->wrappedType != WrappedType::None) tiles.push_back(tile);
    }
    return tiles;
}

}  // namespace Mahjong::Gameplay::Data
