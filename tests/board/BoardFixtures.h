#pragma once
// Small boards for the board tests, built from raw tile records as level files hold them.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/BoardData.h"

namespace BoardFixtures {

using Mahjong::Gameplay::Data::BoardData;
using Mahjong::Gameplay::Data::RawTileRecord;
using Mahjong::Gameplay::Data::TilePtr;

// Normal tile on layer l at (x, y) with value v: [l, x, y, 1, v, 0].
inline RawTileRecord N(int l, int x, int y, int v = 0) { return {l, x, y, 1, v, 0}; }

inline BoardData MakeBoard(const std::vector<RawTileRecord>& records) {
    BoardData board;
    EXPECT_TRUE(board.ParseRawData(records)) << "fixture records overlap";
    return board;
}

inline std::vector<int> Ids(const std::vector<TilePtr>& tiles) {
    std::vector<int> ids;
    for (const auto& t : tiles) ids.push_back(t->ID);
    return ids;
}

inline std::vector<int> Values(const BoardData& board) {
    std::vector<int> values;
    for (const auto& t : board.tilesList()) values.push_back(t->value);
    return values;
}

inline std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace BoardFixtures
