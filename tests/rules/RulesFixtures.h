#pragma once
// Small levels for the rules tests, written as level files. Values are preset in the
// records, so no deal is needed and every test sees the same board.

#include <gtest/gtest.h>

#include <string>

#include "board/LevelData.h"
#include "rules/LevelAttempt.h"

namespace Mahjong::Gameplay::Testing {

// Records are [layer, x, y, type, value, wrap]; time limit in seconds.
inline Data::LevelData ReadLevel(const std::string& datas, int timeLimit = 0) {
    const std::string text = "{\"datas\":" + datas + ",\"is_hard_level\":false,\"time_limit\":" +
                             std::to_string(timeLimit) + ",\"tutorial_tile_ids\":[]}";
    auto level = Data::LevelData::ParseJson(text, "test level");
    EXPECT_TRUE(level.ok()) << (level.ok() ? "" : level.error().Message());
    return std::move(level).value();
}

inline LevelAttempt AttemptFrom(const std::string& datas, int timeLimit = 0) {
    Data::LevelData level = ReadLevel(datas, timeLimit);
    BoardData board = level.parsedBoardData;
    return LevelAttempt::FromDealtLevel(level, std::move(board));
}

// Tile IDs: layer * 10000 + x * 100 + y.
constexpr int Id(int layer, int x, int y) { return layer * 10000 + x * 100 + y; }

}  // namespace Mahjong::Gameplay::Testing
