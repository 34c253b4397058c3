/*
 * Each maker starts from a default request and fills in only what its way into a level needs,
 * moving the data in, so an optional it leaves alone stays empty and toolTest is true only for a
 * play-test.
 */
#include "gameplay/LevelRequest.h"

#include <utility>

namespace Mahjong::Gameplay {

LevelRequest LevelRequest::Play(int level, Data::LevelData data, std::optional<std::vector<ItemType>> boosters) {
    LevelRequest r;
    r.level = level;
    r.levelData = std::move(data);
    r.preStartItems = std::move(boosters);
    return r;
}

LevelRequest LevelRequest::Continue(int level, Data::LevelData data, LevelInPlay state) {
    LevelRequest r;
    r.level = level;
    r.levelData = std::move(data);
    r.resumeState = std::move(state);
    return r;
}

LevelRequest LevelRequest::PlayTest(std::optional<Data::LevelData> data) {
    LevelRequest r;
    r.level = 0;  // a level of no number
    r.levelData = std::move(data);
    r.toolTest = true;
    return r;
}

}  // namespace Mahjong::Gameplay
