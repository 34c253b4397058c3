/*
 * Translates tile kinds and wrap states into names, and a kind's name back into the kind.
 */
#include "board/TileType.h"

#include <array>

namespace Mahjong::Gameplay::Data {
namespace {

// The order must follow the enum values, since both lookups use kind minus TILE_TYPE_FIRST as the
// index: "normal" (1) is entry 0 and "star" (12) is entry 11.
constexpr std::array<std::string_view, TILE_TYPE_COUNT> kTileTypeNames = {
    "normal", "smallBear", "bigBear", "bigBear2", "block", "gold",
    "cloth",  "luggage",   "bomb",    "time",     "hint",  "star",
};

}  // namespace

std::string_view TileTypeName(TileType type) {
    const auto v = static_cast<std::int32_t>(type);
    // Keeps a damaged kind such as 0 or 13 from indexing outside the table.
    if (!IsKnownTileType(v)) return {};
    return kTileTypeNames[static_cast<std::size_t>(v - TILE_TYPE_FIRST)];
}

std::optional<TileType> ParseTileType(std::string_view name) {
    for (std::size_t i = 0; i < kTileTypeNames.size(); ++i) {
        if (kTileTypeNames[i] == name) return static_cast<TileType>(static_cast<int>(i) + TILE_TYPE_FIRST);
    }
    return std::nullopt;
}

std::string_view WrappedTypeName(WrappedType type) {
    switch (type) {
        case WrappedType::None: return "None";
        case WrappedType::Wrapped: return "Wrapped";
        case WrappedType::DoubleWrapped: return "DoubleWrapped";
    }
    return {};
}

}  // namespace Mahjong::Gameplay::Data
