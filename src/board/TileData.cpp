/*
 * Builds tiles from fields or raw level records and writes them back, deriving the cell key from
 * the position and the size from the kind.
 */
#include "board/TileData.h"

namespace Mahjong::Gameplay::Data {

TileData::TileData(int layer, int column, int row, TileType kind, int tileValue)
    : ID(CellKey(layer, column, row)), layerIndex(layer), type(kind), value(tileValue), x(column), y(row) {
    const TileSize size = TileSizeOf(kind);
    width = size.width;
    height = size.height;
}

TileData::TileData(std::span<const int> rawData) {
    auto at = [&](std::size_t i) { return i < rawData.size() ? rawData[i] : 0; };
    *this = TileData(at(0), at(1), at(2), static_cast<TileType>(at(3)), at(4));
    // The record [0, 4, 2, 1, 12, 1] loses its wrap because 12 is below 47, so ToRawData ends it
    // with 0.
    if (value >= RAW_RECORD_WRAP_KEPT_FROM_VALUE && rawData.size() >= RAW_RECORD_SIZE) {
        wrappedType = static_cast<WrappedType>(rawData[5]);
    }
}

RawTileRecord TileData::ToRawData() const {
    return {layerIndex, x, y, static_cast<int>(type), value, static_cast<int>(wrappedType)};
}

}  // namespace Mahjong::Gameplay::Data
