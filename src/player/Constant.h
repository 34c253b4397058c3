#pragma once
// The fixed tables of the economy: prices, the levels that open boosters and items, the
// gift-box rewards and the texts that introduce new goals. Nothing here changes at run time.

#include <array>
#include <cstdint>
#include <string_view>

#include "utils/ItemBundle.h"
#include "utils/ItemType.h"

namespace Mahjong {

class Constant {
public:
    static constexpr std::int32_t TOTAL_LEVEL_EACH_MAP = 60;
    static constexpr std::int32_t DEFAULT_NUMBER_EACH_ITEM = 0;
    static constexpr std::int32_t DEFAULT_GOLD = 1000;
    static constexpr std::int32_t DEFAULT_HEART = 5;
    static constexpr std::int32_t DEFAULT_MAX_HEART = 5;
    static constexpr std::int32_t GOLD_OPEN_MORE_GIFT = 30;
    static constexpr std::int32_t GOLD_OPEN_MORE_GIFT_2 = 90;
    // Gold price of a full refill of hearts on the out-of-heart popup.
    static constexpr std::int32_t REFILL_HEART_PRICE = 90;
    static constexpr std::string_view PLAYER_INFO_FILE_NAME = "playerInfo";
    static constexpr std::string_view PLAYER_PROGRESS_FILE_NAME = "playerProgress";

    // Level from which each booster slot of the level start popup is offered:
    // bomb tiles, bees, shooting stars, free-tile highlight.
    static constexpr std::array<std::int32_t, 4> LEVEL_UNLOCK_BOOST_ITEM = {15, 30, 36, 2};
    // Level from which each in-game item is offered, by item value (Light, Hint, Bomb, Shuffle, Time).
    static constexpr std::array<std::int32_t, 5> LEVEL_UNLOCK_INGAME_ITEM = {1, 5, 5, 5, 13};

    static constexpr std::string_view tutorialLevel1StartText = "Goal: Remove all tiles from the gameboard!";
    static constexpr std::string_view tutorialLevel2StartText = "Select this booster to highlight free tiles!";
    static constexpr std::string_view tutorialLevel3StartText = "New goal: free all gummy bears on the game board!";
    static constexpr std::string_view tutorialLevel12StartText =
        "New goal: This level needs to be solved within the time limits!";
    static constexpr std::string_view tutorialLevel15StartText = "Use the bomb booster to replace 4 stones with bombs!";
    static constexpr std::string_view tutorialLevel23StartText = "New goal: Pair all golden tiles!";
    static constexpr std::string_view tutorialLevel30StartText =
        "Use this boost to replace 12 normal tiles with bee tiles!";
    static constexpr std::string_view tutorialLevel36StartText =
        "Use this boost to replace 4 normal tiles with shooting stars tiles!";
    static constexpr std::string_view tutorialLevel121StartText = "New goal: Pack your honey bag!";

    // Gold price of one booster bought before a level; 0 for types that are not boosters.
    static std::int32_t GetBoosterItemPrice(ItemType type);
    // Gold price of an in-game item after `timesBought` purchases of it in this attempt;
    // 0 for types that are not in-game items.
    static std::int32_t GetIngameItemPrice(ItemType type, std::int32_t timesBought);
    // The contents of one gift box on the win popup: tier 0 for the first box, 1 and 2
    // for the ones bought after it.
    static ItemBundle getRewardLevelComplete(std::int32_t tier);
    // The introduction text shown by the level start popup of a level, empty for none.
    static std::string_view GetLevelStartText(std::int32_t level);
};

}  // namespace Mahjong
