/*
 * Adds and removes entries in the store that gridSlot picks, the flat layer tables or the hash
 * map, while count_ covers both.
 */
#include "board/OccupancyIndex.h"

namespace Mahjong::Gameplay::Data {

bool OccupancyIndex::Insert(std::int32_t key, const TileData* tile) {
    if (const int slot = gridSlot(key); slot >= 0) {
        // Key 20305 is layer 2, x 3, y 5: slot 2 * 576 + 3 * 24 + 5 = 1229, which splits back into
        // layer 2 and cell 77.
        const auto layer = static_cast<std::size_t>(slot / kLayerCells);
        if (layer >= grid_.size()) grid_.resize(layer + 1);  // new layers start all empty
        auto& cell = grid_[layer][static_cast<std::size_t>(slot % kLayerCells)];
        // Null marks a free cell, so `tile` must not be null.
        if (cell) return false;
        cell = tile;
        ++count_;
        return true;
    }
    if (!sparse_.emplace(key, tile).second) return false;
    ++count_;
    return true;
}

bool OccupancyIndex::Erase(std::int32_t key) {
    if (const int slot = gridSlot(key); slot >= 0) {
        const auto layer = static_cast<std::size_t>(slot / kLayerCells);
        if (layer >= grid_.size()) return false;
        auto& cell = grid_[layer][static_cast<std::size_t>(slot % kLayerCells)];
        if (!cell) return false;
        // The layer's table stays, even when empty; only Clear drops it.
        cell = nullptr;
        --count_;
        return true;
    }
    if (sparse_.erase(key) == 0) return false;
    --count_;
    return true;
}

void OccupancyIndex::Clear() {
    grid_.clear();
    sparse_.clear();
    count_ = 0;
}

}  // namespace Mahjong::Gameplay::Data
