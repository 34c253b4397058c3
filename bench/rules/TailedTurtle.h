#pragma once
// The 144-tile "tailed Turtle" the solver's benchmarks use, and random deals over it.
//
// Not the standard Turtle: the standard one's three end tiles sit beside the two middle
// rows of the base (one on the left, two on the right), which makes it 15 tiles (30
// columns) wide, more than the 24-column grid holds. This "tailed Turtle" has the same 144
// tiles and layers with those three moved: a base of eight rows (12, 8, 10, 12, 12, 10, 8,
// 12 tiles) with a tail of three tiles half a tile off below it, then 6 by 6, 4 by 4 and
// 2 by 2 layers and one tile on top, half a tile off in both directions. Its base's
// middle rows are open at both ends from the first move, where the standard Turtle's end
// tiles keep them shut, so figures published for the standard Turtle do not carry over.

#include <utility>
#include <vector>

#include "board/LevelData.h"
#include "utils/RandomUtils.h"

namespace benchrules {

inline Mahjong::Gameplay::Data::BoardData TailedTurtleBoard() {
    using Mahjong::Gameplay::Data::TileType;
    Mahjong::Gameplay::Data::BoardData board;
    const int rowTiles[8] = {12, 8, 10, 12, 12, 10, 8, 12};
    for (int r = 0; r < 8; ++r) {
        const int first = (12 - rowTiles[r]);  // centred: (24 - 2n) / 2 columns in
        for (int i = 0; i < rowTiles[r]; ++i) board.AddTile(0, first + 2 * i, 2 * r, TileType::normal, 0);
    }
    for (int x : {9, 11, 13}) board.AddTile(0, x, 16, TileType::normal, 0);
    for (int layer = 1; layer <= 3; ++layer) {
        const int n = 8 - 2 * layer;  // 6, 4, 2 tiles a side
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) board.AddTile(layer, 12 - n + 2 * i, 8 - n + 2 * j, TileType::normal, 0);
        }
    }
    board.AddTile(4, 11, 7, TileType::normal, 0);
    return board;
}

inline Mahjong::Gameplay::Data::LevelData TailedTurtleLevel() {
    Mahjong::Gameplay::Data::LevelData level;
    level.rawDataTileList = TailedTurtleBoard().ToRawData();
    level.CalculateGameConditions();
    return level;
}

// A random deal: the 34 ordinary symbols four times, the four seasons and the four
// flowers, shuffled over the layout with its own generator (as the published figures for
// solitaire solvers deal them).
inline Mahjong::Gameplay::Data::BoardData RandomDeal(const Mahjong::Gameplay::Data::LevelData& level,
                                                     std::uint64_t seed) {
    std::vector<int> values;
    for (int v = 1; v <= 34; ++v) values.insert(values.end(), 4, v);
    for (int v = 38; v <= 45; ++v) values.push_back(v);
    com::tarnwick::utils::Rng rng(seed);
    for (std::size_t n = values.size(); n > 1; --n) std::swap(values[rng.Below(n)], values[n - 1]);
    Mahjong::Gameplay::Data::BoardData board = level.parsedBoardData;
    for (std::size_t i = 0; i < board.tilesList().size(); ++i) board.tilesList()[i]->value = values[i];
    return board;
}

}  // namespace benchrules
