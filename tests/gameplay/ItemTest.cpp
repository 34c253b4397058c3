// The in-game items and item tiles, and how they are paid for.

#include <gtest/gtest.h>

#include <algorithm>

#include "GameplayFixture.h"
#include "board_view/BoardView.h"
#include "gameplay/GameplaySeams.h"
#include "gameplay/GameplayUI.h"
#include "player/PlayerManager.h"

namespace gameplaytest {

using namespace Mahjong;
using namespace Mahjong::Gameplay;
using Data::TileType;

namespace {

constexpr int N = static_cast<int>(TileType::normal);
int Id(int layer, int x, int y) { return layer * 10000 + x * 100 + y; }

std::vector<std::vector<int>> SpacedPairs(int pairs) {
    std::vector<std::vector<int>> r;
    for (int i = 0; i < 2 * pairs; ++i) r.push_back({0, 4 * (i % 5), 3 * (i / 5), N, 1 + i / 2, 0});
    return r;
}

std::vector<int> Values(const Data::BoardData& board) {
    std::vector<int> v;
    for (const auto& t : board.tilesList()) v.push_back(t->value);
    std::sort(v.begin(), v.end());
    return v;
}

PlayerManager& Player() { return PlayerManager::Instance(); }

}  // namespace

TEST_F(GameplayTest, OwnedItemsGoFirstThenGoldAtRisingPricesStartingAgainOnRetry) {
    Player().GetProfile().Gold = 1000;
    Player().AddItemToProfile(ItemType::Hint, 2);
    StartLevel(LevelJson(SpacedPairs(6)), 20);
    EXPECT_EQ(ui().ItemHintBtn->itemAmountText->Text(), "2");
    struct Press {
        int owned, gold;
        std::string price;
    };
    const std::vector<Press> after = {{1, 1000, ""},
                                      {0, 1000, "<sprite name=\"gold\"> 90"},
                                      {0, 910, "<sprite name=\"gold\"> 120"},
                                      {0, 790, "<sprite name=\"gold\"> 150"}};
    for (std::size_t i = 0; i < after.size(); ++i) {
        TapItem(ItemType::Hint);
        EXPECT_EQ(Player().GetCurrentItemAmount(ItemType::Hint), after[i].owned) << i;
        EXPECT_EQ(Player().GetCurrentGold(), after[i].gold) << i;
        if (!after[i].price.empty()) {
            EXPECT_EQ(ui().ItemHintBtn->PriceString(), after[i].price) << i;
        }
    }
    EXPECT_EQ(gp().itemBoughtTimes(ItemType::Hint), 2);
    EXPECT_EQ(gp().hintEffectRemainTurn.Value(), 8);

    // Every attempt starts at the first price again.
    gp().Init();
    ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::WaitingUserInput; }, 20));
    EXPECT_EQ(gp().itemBoughtTimes(ItemType::Hint), 0);
    EXPECT_EQ(gp().score.Value(), 0);
    EXPECT_FALSE(gp().userTouchedTile());
    TapItem(ItemType::Hint);
    EXPECT_EQ(Player().GetCurrentGold(), 700);
}

TEST_F(GameplayTest, NotEnoughGoldChangesNothingButTheToast) {
    Player().GetProfile().Gold = 50;
    StartLevel(LevelJson(SpacedPairs(3)), 20);
    TapItem(ItemType::Bomb);
    EXPECT_EQ(gp().lastToast(), "Not enough money");
    EXPECT_EQ(Player().GetCurrentGold(), 50);
    EXPECT_EQ(gp().attempt()->board().TileCount(), 6u);
    EXPECT_EQ(gp().gameplayState(), GameplayState::WaitingUserInput);
}

TEST_F(GameplayTest, BombRemovesOnePairEveryHalfSecondThenEndsTheTurn) {
    Player().GetProfile().Gold = 0;
    Player().AddItemToProfile(ItemType::Bomb, 1);
    StartLevel(LevelJson(SpacedPairs(7)), 20);
    TapTile(Id(0, 0, 0));
    ASSERT_TRUE(gp().currentSelectedTile());
    TapItem(ItemType::Bomb);
    EXPECT_EQ(gp().gameplayState(), GameplayState::UsingItem);
    EXPECT_FALSE(gp().currentSelectedTile());
    EXPECT_EQ(Player().GetCurrentItemAmount(ItemType::Bomb), 0);
    std::vector<std::size_t> counts;
    for (int i = 0; i < 6; ++i) {
        game().Step();
        counts.push_back(gp().attempt()->board().TileCount());
        StepSeconds(0.5 - kStep);
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{12, 10, 8, 6, 4, 4}));
    EXPECT_EQ(gp().stepCounter.Value(), 1);
    EXPECT_EQ(gp().gameplayState(), GameplayState::WaitingUserInput);
    EXPECT_EQ(gp().totalNormalAndWrappedTiles.Value(), 4);
}

TEST_F(GameplayTest, ShuffleKeepsTheValuesOnTheBoard) {
    Player().GetProfile().Gold = 1000;
    StartLevel(LevelJson(SpacedPairs(8)), 20);
    const std::vector<int> before = Values(gp().attempt()->board());
    TapItem(ItemType::Shuffle);
    EXPECT_EQ(gp().gameplayState(), GameplayState::UsingItem);
    EXPECT_EQ(Player().GetCurrentGold(), 910);
    ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::WaitingUserInput; }, 10));
    EXPECT_EQ(Values(gp().attempt()->board()), before);
    EXPECT_EQ(gp().stepCounter.Value(), 0);  // a shuffle ends no turn
    EXPECT_EQ(gp().attempt()->board().TileCount(), 16u);
}

TEST_F(GameplayTest, StarTileBoostsTheMultiplierToTenForPairs) {
    auto records = SpacedPairs(3);
    records.push_back({0, 0, 9, static_cast<int>(TileType::star), 0, 0});
    StartLevel(LevelJson(records), 20);
    TapTile(Id(0, 0, 9));
    EXPECT_FALSE(gp().attempt()->board().HasTile(Id(0, 0, 9)));
    EXPECT_FLOAT_EQ(gp().comboSystem().Multiplier(), 10.f);
    EXPECT_TRUE(gp().comboSystem().IsBoosting());
    StepSeconds(0.5);
    TapTile(Id(0, 0, 0));
    TapTile(Id(0, 4, 0));
    EXPECT_EQ(gp().score.Value(), 100);
    EXPECT_FLOAT_EQ(gp().comboSystem().Multiplier(), 10.f);  // boosted pairs do not fill the meter
    // Ten seconds of draining at 0.1 later the boost is over.
    StepSeconds(11);
    EXPECT_FLOAT_EQ(gp().comboSystem().Multiplier(), 1.f);
    EXPECT_FALSE(gp().comboSystem().IsBoosting());
}

TEST_F(GameplayTest, HintTileMarksAGroupForTwoMoreTurns) {
    auto records = SpacedPairs(4);
    records.push_back({0, 0, 9, static_cast<int>(TileType::hint), 0, 0});
    StartLevel(LevelJson(records), 20);
    TapTile(Id(0, 0, 9));
    game().Step();
    EXPECT_EQ(gp().hintEffectRemainTurn.Value(), 2);
    int hinted = 0;
    for (Tile* t : view().tilesList) hinted += t->IsHinted() ? 1 : 0;
    EXPECT_EQ(hinted, 2);
}

TEST_F(GameplayTest, BoostersTurnPairsIntoBombAndStarTilesBeforePlay) {
    GamePlay::preStartItems = std::vector<ItemType>{ItemType::BombTile, ItemType::ComboTile, ItemType::Light};
    StartLevel(LevelJson(SpacedPairs(6)), 20, false);
    ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::WaitingUserInput; }, 20));
    int bombs = 0, stars = 0;
    for (const auto& t : gp().attempt()->board().tilesList()) {
        bombs += t->type == TileType::bomb;
        stars += t->type == TileType::star;
    }
    EXPECT_EQ(bombs, 4);
    EXPECT_EQ(stars, 4);
    EXPECT_EQ(gp().totalNormalAndWrappedTiles.Value(), 4);
    EXPECT_TRUE(gp().usedLightItem());
    EXPECT_FALSE(ui().ItemHighLightFreeTilesBtn->Interactable());
    GamePlay::preStartItems.reset();
}

TEST_F(GameplayTest, NoMoveLeftOffersTheBombAndClosingTheOfferLoses) {
    // Two free tiles left after the first pair, and they do not match: the bomb is offered.
    std::vector<std::vector<int>> records = {{0, 0, 0, N, 1, 0}, {0, 4, 0, N, 1, 0}, {0, 8, 0, N, 2, 0},
                                             {1, 8, 0, N, 3, 0}, {0, 12, 0, N, 3, 0}, {1, 12, 0, N, 2, 0}};
    struct Popups : IGameplayPopups {
        std::function<void()> close;
        std::function<bool(bool)> use;
        ItemType offered = ItemType::Light;
        bool free = false;
        bool lost = false;
        void ShowItemOffer(ItemType t, int, std::function<bool(bool)> u, std::function<void()> c, bool f) override {
            offered = t;
            use = std::move(u);
            close = std::move(c);
            free = f;
        }
        void ShowLosePopup(std::function<void()>, std::function<void()>) override { lost = true; }
    } popups;
    GameplayServices::SetPopups(&popups);
    Player().GetProfile().tutorialFreeItemBombDone = true;
    StartLevel(LevelJson(records), 20);
    TapTile(Id(0, 0, 0));
    TapTile(Id(0, 4, 0));
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(popups.close); }, 5));
    EXPECT_EQ(popups.offered, ItemType::Bomb);
    EXPECT_FALSE(popups.free);
    EXPECT_EQ(gp().gameplayState(), GameplayState::WaitingUserUseItem);
    popups.close();
    EXPECT_TRUE(popups.lost);
    EXPECT_EQ(gp().gameplayState(), GameplayState::EndGame);
    EXPECT_EQ(gp().Summary().result, "lose");
    GameplayServices::SetPopups(nullptr);
}

TEST_F(GameplayTest, HighlightWithoutOneOwnedTogglesTheOfferBox) {
    StartLevel(LevelJson(SpacedPairs(2)), 20);
    engine::Node* box = engine::Node::Create("AdsBox");
    box->SetActive(false);
    gp().AdsBox = box;
    TapItem(ItemType::Light);
    EXPECT_TRUE(box->ActiveSelf());
    TapItem(ItemType::Light);
    EXPECT_FALSE(box->ActiveSelf());
    TapItem(ItemType::Light);
    TapTile(Id(0, 0, 0));  // a touch on the board hides it too
    EXPECT_FALSE(box->ActiveSelf());
}

}  // namespace gameplaytest
