#pragma once
// What a level is started with, as one value: its number, its data, whether it is the level
// editor's play-test, the boosters chosen before it and a level in play to continue. Every
// way into a level makes its request with one of the makers below and hands it to the level
// scene (GamePlay::Hand) before the scene loads.

#include <optional>
#include <vector>

#include "board/LevelData.h"
#include "rules/LevelInPlay.h"
#include "utils/ItemType.h"

namespace Mahjong::Gameplay {

struct LevelRequest {
    int level = 1;
    std::optional<Data::LevelData> levelData;
    bool toolTest = false;
    std::optional<std::vector<ItemType>> preStartItems;  // the level start popup's boosters
    std::optional<LevelInPlay> resumeState;              // taken by the next Init of the same level

    // A level the player plays: after its start popup, with the boosters taken there, or
    // straight away (a demo, with none).
    static LevelRequest Play(int level, Data::LevelData data,
                             std::optional<std::vector<ItemType>> boosters = std::nullopt);
    // A level in play, continued where it was left: no start popup, no boosters, no heart.
    static LevelRequest Continue(int level, Data::LevelData data, LevelInPlay state);
    // The level editor's play-test: a level of no number, nothing of the player's spent.
    static LevelRequest PlayTest(std::optional<Data::LevelData> data);
};

}  // namespace Mahjong::Gameplay
