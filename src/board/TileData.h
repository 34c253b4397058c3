#pragma once
// One tile of a board: its kind, symbol value, top-left cell on its layer, size in cells
// and wrap state. Plain data; the board keeps the tiles and the occupancy index.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "board/TileType.h"

namespace Mahjong::Gameplay::Data {

// The key of cell (x, y) on a layer: layer * 10000 + x * 100 + y, unique for 0 <= x, y <= 99.
// Coordinates of damaged records may be anything, so the sum wraps around in 32 bits
// instead of overflowing.
constexpr std::int32_t CellKey(std::int64_t layer, std::int64_t x, std::int64_t y) {
    const auto sum = static_cast<std::uint64_t>(layer) * 10000u + static_cast<std::uint64_t>(x) * 100u +
                     static_cast<std::uint64_t>(y);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
}

// A raw tile record as level files hold it: [layerIndex, x, y, type, value, wrappedType].
using RawTileRecord = std::vector<int>;
inline constexpr std::size_t RAW_RECORD_MIN_SIZE = 5;
inline constexpr std::size_t RAW_RECORD_SIZE = 6;
// Only preset values from here up keep the wrap element of their record.
inline constexpr int RAW_RECORD_WRAP_KEPT_FROM_VALUE = 47;

struct TileData {
    std::int32_t height = 2;
    std::int32_t ID = 0;  // cell key of the top-left cell
    std::int32_t layerIndex = 0;
    TileType type = TileType::normal;
    std::int32_t value = 0;  // 0 = not dealt yet
    std::int32_t width = 2;
    std::int32_t x = 0;
    std::int32_t y = 0;
    WrappedType wrappedType = WrappedType::None;

    TileData() = default;
    TileData(int layer, int column, int row, TileType kind, int tileValue);
    // Reads a raw record. The wrap element is honoured only for values of 47 and up; a
    // record shorter than five elements is not a tile (BoardData::AddTile refuses it),
    // and here its missing elements read as 0.
    explicit TileData(std::span<const int> rawData);
    explicit TileData(const RawTileRecord& rawData) : TileData(std::span<const int>(rawData)) {}

    // The six-element record, in file order.
    RawTileRecord ToRawData() const;

    bool operator==(const TileData&) const = default;
};

using TilePtr = std::shared_ptr<TileData>;

}  // namespace Mahjong::Gameplay::Data
