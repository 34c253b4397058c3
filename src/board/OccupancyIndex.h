#pragma once
// The occupancy index of a board: which tile covers a cell, by cell key, in constant time.
// Cells of the playing grid (layers 0..9, columns and rows 0..23) sit in flat tables, one
// per layer in use; every other key (cells outside the grid, damaged records) goes to a
// hash map. The free rule asks this index some forty times per tile, so the common case
// is one array read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "board/TileData.h"

namespace Mahjong::Gameplay::Data {

class OccupancyIndex {
public:
    static constexpr int GRID_WIDTH = 24;
    static constexpr int GRID_HEIGHT = 24;
    static constexpr int GRID_LAYERS = 10;

    OccupancyIndex() = default;
    OccupancyIndex(const OccupancyIndex&) = default;
    OccupancyIndex& operator=(const OccupancyIndex&) = default;
    // A moved-from index is empty.
    OccupancyIndex(OccupancyIndex&& other) noexcept
        : grid_(std::move(other.grid_)), sparse_(std::move(other.sparse_)), count_(std::exchange(other.count_, 0)) {
        other.Clear();
    }
    OccupancyIndex& operator=(OccupancyIndex&& other) noexcept {
        if (this != &other) {
            grid_ = std::move(other.grid_);
            sparse_ = std::move(other.sparse_);
            count_ = std::exchange(other.count_, 0);
            other.Clear();
        }
        return *this;
    }
    ~OccupancyIndex() = default;

    // The tile covering the cell with this key, or null.
    const TileData* Find(std::int32_t key) const {
        if (const int slot = gridSlot(key); slot >= 0) {
            const auto layer = static_cast<std::size_t>(slot / kLayerCells);
            return layer < grid_.size() ? grid_[layer][static_cast<std::size_t>(slot % kLayerCells)] : nullptr;
        }
        if (sparse_.empty()) return nullptr;
        const auto it = sparse_.find(key);
        return it == sparse_.end() ? nullptr : it->second;
    }
    // The same for a cell given by its coordinates; the fast path for cells of the grid.
    const TileData* At(std::int64_t layer, std::int64_t x, std::int64_t y) const {
        if (layer >= 0 && x >= 0 && y >= 0 && x < GRID_WIDTH && y < GRID_HEIGHT &&
            layer < static_cast<std::int64_t>(grid_.size())) {
            return grid_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(x * GRID_HEIGHT + y)];
        }
        if (layer >= 0 && layer < GRID_LAYERS && x >= 0 && y >= 0 && x < GRID_WIDTH && y < GRID_HEIGHT) {
            return nullptr;  // a grid layer that has never held a tile
        }
        return Find(CellKey(layer, x, y));
    }
    bool Contains(std::int32_t key) const { return Find(key) != nullptr; }

    // Maps the key to the tile unless the key is already present; true when added.
    bool Insert(std::int32_t key, const TileData* tile);
    // Forgets the key; true when it was present.
    bool Erase(std::int32_t key);
    void Clear();

    std::size_t Size() const { return count_; }
    // True while every covered cell lies on the grid of layers 0..9.
    bool OnlyGridCells() const { return sparse_.empty(); }
    // Layers 0..N-1 may hold grid cells; higher grid layers hold none.
    int GridLayersInUse() const { return static_cast<int>(grid_.size()); }

    // Visits every (key, tile) entry; grid cells first, in key order, then the others.
    template <typename F>
    void ForEach(F&& visit) const {
        for (std::size_t l = 0; l < grid_.size(); ++l) {
            for (int x = 0; x < GRID_WIDTH; ++x) {
                for (int y = 0; y < GRID_HEIGHT; ++y) {
                    if (const TileData* t = grid_[l][static_cast<std::size_t>(x * GRID_HEIGHT + y)]) {
                        visit(CellKey(static_cast<std::int64_t>(l), x, y), t);
                    }
                }
            }
        }
        for (const auto& [key, tile] : sparse_) visit(key, tile);
    }

private:
    static constexpr int kLayerCells = GRID_WIDTH * GRID_HEIGHT;

    // The flat slot of a key that names a grid cell, or -1.
    static int gridSlot(std::int32_t key) {
        if (key < 0 || key >= GRID_LAYERS * 10000) return -1;
        const int layer = key / 10000;
        const int x = key % 10000 / 100;
        const int y = key % 100;
        if (x >= GRID_WIDTH || y >= GRID_HEIGHT) return -1;
        return layer * kLayerCells + x * GRID_HEIGHT + y;
    }

    std::vector<std::array<const TileData*, kLayerCells>> grid_;
    std::unordered_map<std::int32_t, const TileData*> sparse_;
    std::size_t count_ = 0;
};

}  // namespace Mahjong::Gameplay::Data
