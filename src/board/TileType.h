#pragma once
// The kinds of tile a level can hold, their sizes on the cell grid, and the wrap states
// of normal tiles.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Mahjong::Gameplay::Data {

// Stored in level files as their integer values; there is no kind 0.
enum class TileType : std::int32_t {
    normal = 1,     // ordinary symbol tile; also carries season, flower and bee values and wraps
    smallBear = 2,  // gummy bear to rescue
    bigBear = 3,
    bigBear2 = 4,
    block = 5,      // stone wall: never free, blocks its neighbours
    gold = 6,       // any two golden tiles match
    cloth = 7,      // honey tile, packed into the honey bag when freed
    luggage = 8,    // the honey bag
    bomb = 9,       // item tiles
    time = 10,
    hint = 11,
    star = 12,
};
inline constexpr int TILE_TYPE_FIRST = 1;
inline constexpr int TILE_TYPE_LAST = 12;
inline constexpr int TILE_TYPE_COUNT = 12;

// A wrapped tile must be open left and right to be free; a double-wrapped one also top
// and bottom.
enum class WrappedType : std::int32_t {
    None = 0,
    Wrapped = 1,
    DoubleWrapped = 2,
};

struct TileSize {
    int width;
    int height;
};

// The size follows from the kind alone. A kind the game does not know (a damaged record)
// is given the size of an ordinary tile.
constexpr TileSize TileSizeOf(TileType type) {
    switch (type) {
        case TileType::bigBear: return {4, 4};
        case TileType::bigBear2: return {5, 5};
        case TileType::luggage: return {6, 4};
        default: return {2, 2};
    }
}

constexpr bool IsKnownTileType(std::int32_t value) {
    return value >= TILE_TYPE_FIRST && value <= TILE_TYPE_LAST;
}
constexpr bool IsBearType(TileType type) {
    return type == TileType::smallBear || type == TileType::bigBear || type == TileType::bigBear2;
}
// bomb, time, hint and star: tiles that act when touched.
constexpr bool IsItemTileType(TileType type) {
    return type == TileType::bomb || type == TileType::time || type == TileType::hint ||
           type == TileType::star;
}

// The names as the game's code spells them ("normal", "smallBear", ...); empty for an
// unknown kind.
std::string_view TileTypeName(TileType type);
std::optional<TileType> ParseTileType(std::string_view name);
std::string_view WrappedTypeName(WrappedType type);

}  // namespace Mahjong::Gameplay::Data
