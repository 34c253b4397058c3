// The in-game items and item tiles, and how they are paid for.

#include <gtest/gtest.h>

#include <algorithm>

#include "GameplayFixture.h"
#include "board_view/BoardView.h"
#include "gameplay/GameplayUI.h"
#include "gameplay/LevelSummary.h"
#include "player/PlayerManager.h"
#include "services/game/GameHooks.h"

namespace gameplaytest {

using namespace Mahjong;
using namespace Mahjong::Gameplay;
using Data::TileType;

namespace {

// The fourth number of a record is the tile type; the order is layer, x, y, type, value, wrap.
constexpr int N = static_cast<int>(TileType::normal);
// Packs a place into one number, two decimal digits each for x and y: layer 1, x 12, y 0 gives
// 11200. It is unique while x and y stay below 100.
int Id(int layer, int x, int y) { return layer * 10000 + x * 100 + y; }

// Lays out 2 * pairs tiles, five to a row, with gaps between them so that neighbours do not block
// each other. Tiles 2k and 2k + 1 share the value k + 1: value 1 lies at (0,0) and (4,0), value 3
// at (16,0) and, in the next row, (0,3).
std::vector<std::vector<int>> SpacedPairs(int pairs) {
    std::vector<std::vector<int>> r;
    for (int i = 0; i < 2 * pairs; ++i) r.push_back({0, 4 * (i % 5), 3 * (i / 5), N, 1 + i / 2, 0});
    return r;
}

// Sorted, so two boards compare equal when they hold the same values, wherever the tiles lie.
std::vector<int> Values(const Data::BoardData& board) {
    std::vector<int> v;
    for (const auto& t : board.tilesList()) v.push_back(t->value);
    std::sort(v.begin(), v.end());
    return v;
}

// Asks for the instance on every call rather than keeping a reference, so it still works after
// ResetInstance has dropped the old player.
PlayerManager& Player() { return PlayerManager::Instance(); }

}  // namespace

// Two owned hints and 1000 gold cover four presses: two from stock, then two purchases at 90 and
// 120. Starting the attempt again must bring the price back to 90 while the gold stays spent.
TEST_F(GameplayTest, OwnedItemsGoFirstThenGoldAtRisingPricesStartingAgainOnRetry) {
    Player().GetProfile().Gold = 1000;
    Player().AddItemToProfile(ItemType::Hint, 2);
    StartLevel(LevelJson(SpacedPairs(6)), 20);
    EXPECT_EQ(ui().ItemHintBtn->itemAmountText->Text(), "2");
    struct Press {
        int owned, gold;
        std::string price;
    };
    // Row i is the state after press i + 1. The third press costs 90 (1000 to 910), the fourth 120
    // (910 to 790), and the button then asks 150. An empty price skips the price check, as a hint
    // is still owned.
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
    // The presses add up: four hints of two turns each, with no turn played in between.
    EXPECT_EQ(gp().hintEffectRemainTurn.Value(), 8);

    // Every attempt starts at the first price again.
    gp().Init();
    // Init takes the attempt back to before play, so the button is pressed again only once input
    // is accepted.
    ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::WaitingUserInput; }, 20));
    EXPECT_EQ(gp().itemBoughtTimes(ItemType::Hint), 0);
    EXPECT_EQ(gp().score.Value(), 0);
    EXPECT_FALSE(gp().userTouchedTile());
    TapItem(ItemType::Hint);
    // 790 less the first price of 90; at the risen price of 150 it would be 640.
    EXPECT_EQ(Player().GetCurrentGold(), 700);
}

// The item buttons show the player's count whatever changed it: here a grant made outside
// the level's own buttons while the level is on screen.
TEST_F(GameplayTest, TheItemButtonsFollowThePlayersItems) {
    Player().GetProfile().Gold = 1000;
    Player().AddItemToProfile(ItemType::Hint, 2);
    StartLevel(LevelJson(SpacedPairs(6)), 20);
    ASSERT_EQ(ui().ItemHintBtn->itemAmountText->Text(), "2");
    // No frame is stepped between the grant and the check, so the text has to change within the
    // call itself.
    Player().AddItemToProfile(ItemType::Hint, 3);
    EXPECT_EQ(ui().ItemHintBtn->itemAmountText->Text(), "5");
    // Using up the last hint switches the button from a count to a price. Nothing was bought in
    // this attempt, so it is the first price.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Player().ConsumeItem(ItemType::Hint));
    EXPECT_EQ(ui().ItemHintBtn->PriceString(), "<sprite name=\"gold\"> 90");
}

// A refused purchase must leave the gold, all six tiles and the input state as they were; a bomb
// that had started would show up in the last two.
TEST_F(GameplayTest, NotEnoughGoldChangesNothingButTheToast) {
    Player().GetProfile().Gold = 50;
    StartLevel(LevelJson(SpacedPairs(3)), 20);
    TapItem(ItemType::Bomb);
    EXPECT_EQ(gp().lastToast(), "Not enough money");
    EXPECT_EQ(Player().GetCurrentGold(), 50);
    EXPECT_EQ(gp().attempt()->board().TileCount(), 6u);
    EXPECT_EQ(gp().gameplayState(), GameplayState::WaitingUserInput);
}

// One bomb takes five pairs: 14 tiles fall to 4. The gold is zero, so the bomb can only come from
// the owned stock.
TEST_F(GameplayTest, BombRemovesOnePairEveryHalfSecondThenEndsTheTurn) {
    Player().GetProfile().Gold = 0;
    Player().AddItemToProfile(ItemType::Bomb, 1);
    StartLevel(LevelJson(SpacedPairs(7)), 20);
    // A tile is selected first to show that using an item drops the selection.
    TapTile(Id(0, 0, 0));
    ASSERT_TRUE(gp().currentSelectedTile());
    TapItem(ItemType::Bomb);
    EXPECT_EQ(gp().gameplayState(), GameplayState::UsingItem);
    EXPECT_FALSE(gp().currentSelectedTile());
    EXPECT_EQ(Player().GetCurrentItemAmount(ItemType::Bomb), 0);
    std::vector<std::size_t> counts;
    for (int i = 0; i < 6; ++i) {
        // One frame before the reading and 29 after it make 30, so readings are half a second
        // apart. The first already finds one pair gone, and the sixth shows that the bomb has
        // stopped at 4 tiles.
        game().Step();
        counts.push_back(gp().attempt()->board().TileCount());
        StepSeconds(0.5 - kStep);
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{12, 10, 8, 6, 4, 4}));
    // The whole bomb counts as one turn, not one for each pair.
    EXPECT_EQ(gp().stepCounter.Value(), 1);
    EXPECT_EQ(gp().gameplayState(), GameplayState::WaitingUserInput);
    EXPECT_EQ(gp().totalNormalAndWrappedTiles.Value(), 4);
}

// A shuffle may move values between tiles but not add or lose any, hence the sorted comparison.
// With none owned it is bought at 90.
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
    // Row 9 lies clear of the pairs, which fill rows 0 and 3. The star needs no partner: a single
    // tap removes it.
    records.push_back({0, 0, 9, static_cast<int>(TileType::star), 0, 0});
    StartLevel(LevelJson(records), 20);
    TapTile(Id(0, 0, 9));
    EXPECT_FALSE(gp().attempt()->board().HasTile(Id(0, 0, 9)));
    EXPECT_FLOAT_EQ(gp().comboSystem().Multiplier(), 10.f);
    EXPECT_TRUE(gp().comboSystem().IsBoosting());
    StepSeconds(0.5);
    TapTile(Id(0, 0, 0));
    TapTile(Id(0, 4, 0));
    // One pair scored under the multiplier of ten.
    EXPECT_EQ(gp().score.Value(), 100);
    EXPECT_FLOAT_EQ(gp().comboSystem().Multiplier(), 10.f);  // boosted pairs do not fill the meter
    // Ten seconds of draining at 0.1 later the boost is over.
    StepSeconds(11);
    // The multiplier drops straight back to 1 when the boost ends. Eleven seconds leave one second
    // to spare over the ten the drain takes.
    EXPECT_FLOAT_EQ(gp().comboSystem().Multiplier(), 1.f);
    EXPECT_FALSE(gp().comboSystem().IsBoosting());
}

// A hint tile gives the same two turns as one press of the hint button.
TEST_F(GameplayTest, HintTileMarksAGroupForTwoMoreTurns) {
    auto records = SpacedPairs(4);
    records.push_back({0, 0, 9, static_cast<int>(TileType::hint), 0, 0});
    StartLevel(LevelJson(records), 20);
    TapTile(Id(0, 0, 9));
    game().Step();
    EXPECT_EQ(gp().hintEffectRemainTurn.Value(), 2);
    int hinted = 0;
    // Counted on the view's tiles, so this checks what the player sees: one matching pair is
    // marked.
    for (Tile* t : view().tilesList) hinted += t->IsHinted() ? 1 : 0;
    EXPECT_EQ(hinted, 2);
}

TEST_F(GameplayTest, BoostersTurnPairsIntoBombAndStarTilesBeforePlay) {
    // Set before the level loads, because the boosters are applied on the way to play. StartLevel
    // does not wait here; the test does so itself.
    GamePlay::preStartItems = std::vector<ItemType>{ItemType::BombTile, ItemType::ComboTile, ItemType::Light};
    StartLevel(LevelJson(SpacedPairs(6)), 20, false);
    ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::WaitingUserInput; }, 20));
    int bombs = 0, stars = 0;
    for (const auto& t : gp().attempt()->board().tilesList()) {
        bombs += t->type == TileType::bomb;
        stars += t->type == TileType::star;
    }
    // Of the 12 tiles two pairs become bombs and two pairs stars, which leaves 4 normal ones.
    EXPECT_EQ(bombs, 4);
    EXPECT_EQ(stars, 4);
    EXPECT_EQ(gp().totalNormalAndWrappedTiles.Value(), 4);
    // The Light booster counts as the attempt's highlight, so the button for it is closed from the
    // start.
    EXPECT_TRUE(gp().usedLightItem());
    EXPECT_FALSE(ui().ItemHighLightFreeTilesBtn->Interactable());
    GamePlay::preStartItems.reset();
}

TEST_F(GameplayTest, NoMoveLeftOffersTheBombAndClosingTheOfferLoses) {
    // Two free tiles left after the first pair, and they do not match: the bomb is offered.
    std::vector<std::vector<int>> records = {{0, 0, 0, N, 1, 0}, {0, 4, 0, N, 1, 0}, {0, 8, 0, N, 2, 0},
                                             {1, 8, 0, N, 3, 0}, {0, 12, 0, N, 3, 0}, {1, 12, 0, N, 2, 0}};
    // Keeps the callbacks of the offer so that the test can answer for the player. Popups not
    // overridden here fall back to the interface's own versions.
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
    GameHooks::SetPopups(&popups);
    // With the free bomb marked as already given, the offer has to be a paid one.
    Player().GetProfile().tutorialFreeItemBombDone = true;
    StartLevel(LevelJson(records), 20);
    TapTile(Id(0, 0, 0));
    TapTile(Id(0, 4, 0));
    // The stored callback doubles as the sign that the offer has been shown.
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(popups.close); }, 5));
    EXPECT_EQ(popups.offered, ItemType::Bomb);
    EXPECT_FALSE(popups.free);
    EXPECT_EQ(gp().gameplayState(), GameplayState::WaitingUserUseItem);
    // The loss follows within the call: the checks below step no frame.
    popups.close();
    EXPECT_TRUE(popups.lost);
    EXPECT_EQ(gp().gameplayState(), GameplayState::EndGame);
    EXPECT_EQ(gp().Summary().result, LevelResult::Lose);
    // The popups object dies with this test body, so the hook must not keep pointing at it.
    GameHooks::SetPopups(nullptr);
}

TEST_F(GameplayTest, HighlightWithoutOneOwnedTogglesTheOfferBox) {
    StartLevel(LevelJson(SpacedPairs(2)), 20);
    // The test puts in a box of its own, hidden at first. A fresh player owns no highlight, so
    // each press of the button flips the box.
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


namespace gameplaytest {

// Two clocks are checked apart: the turn ends in the frame of the tap, while the extra 60 seconds
// come about a second later.
TEST_F(GameplayTest, TimeTileAddsAMinuteOneSecondLaterAndEndsTheTurnAtOnce) {
    auto records = SpacedPairs(2);
    records.push_back({0, 0, 9, static_cast<int>(TileType::time), 0, 0});
    StartLevel(LevelJson(records, 30), 20);
    TapTile(Id(0, 0, 9));
    EXPECT_EQ(gp().stepCounter.Value(), 1);
    // The turn's (empty) end completes within the frame and gives play back at once,
    // while the "+1 min" still runs; the minute arrives with the animation's end.
    EXPECT_EQ(gp().gameplayState(), GameplayState::WaitingUserInput);
    const float before = gp().timeLimit.Value();
    StepSeconds(0.8);
    // The tap on the time tile was the first touch, so the clock is running: 0.8 s later it has
    // lost 0.8 s and gained nothing yet. The tolerance of 0.05 s is three frames.
    EXPECT_NEAR(gp().timeLimit.Value(), before - 0.8f, 0.05f);
    StepSeconds(0.3);
    // At 1.1 s the minute is in: a start of 30 would read 30 - 1.1 + 60 = 88.9.
    EXPECT_NEAR(gp().timeLimit.Value(), before - 1.1f + 60.f, 0.05f);
}

// Takes the retry path twice, first with a heart left and then with none, and counts which popup
// opens.
TEST_F(GameplayTest, RetryOpensTheLevelStartWithAHeartAndTheOutOfHeartPopupWithout) {
    struct Popups : IGameplayPopups {
        std::function<void()> retry, play;
        int levelStarts = 0, outOfHeart = 0;
        void ShowLosePopup(std::function<void()> r, std::function<void()>) override { retry = std::move(r); }
        void ShowLevelStartPopup(int, std::function<void()> p, std::function<void()>) override {
            ++levelStarts;
            play = std::move(p);
        }
        void ShowOutOfHeartPopup(std::function<void()>, std::function<void()>) override { ++outOfHeart; }
    } popups;
    GameHooks::SetPopups(&popups);
    Player().GetProfile().Gold = 1000;
    StartLevel(LevelJson(SpacedPairs(3)), 20);
    // A pair and a bought hint give the attempt a score and a raised price, so the checks after
    // the retry have something to find reset.
    TapTile(Id(0, 0, 0));
    TapTile(Id(0, 4, 0));
    TapItem(ItemType::Hint);
    ASSERT_EQ(Player().GetCurrentGold(), 910);
    // Ends the level directly, without playing it to a loss. The popup's retry callback is stored
    // before the call returns.
    gp().PlayEndGameLose();
    ASSERT_TRUE(popups.retry);
    popups.retry();
    EXPECT_EQ(popups.levelStarts, 1);
    popups.play();  // the level start popup spends the heart and starts the attempt
    EXPECT_EQ(gp().gameplayState(), GameplayState::Init);
    EXPECT_EQ(gp().score.Value(), 0);
    EXPECT_FLOAT_EQ(gp().comboSystem().Multiplier(), 1.f);
    EXPECT_FALSE(gp().currentSelectedTile());
    EXPECT_EQ(gp().attempt()->board().TileCount(), 6u);
    ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::WaitingUserInput; }, 10));
    TapItem(ItemType::Hint);
    // 910 less 90; had the price carried over, the hint would have cost 120 and left 790.
    EXPECT_EQ(Player().GetCurrentGold(), 820);  // the first price again

    Player().GetProfile().Heart = 0;
    gp().PlayEndGameLose();
    popups.retry();
    EXPECT_EQ(popups.outOfHeart, 1);
    // Still one from the first retry: without a heart the level start popup is not opened again.
    EXPECT_EQ(popups.levelStarts, 1);
    GameHooks::SetPopups(nullptr);
}

TEST_F(GameplayTest, LevelOneShowsTheFreeTilesAndScoresAgainstSeventy) {
    // Tiles at x = 0, 2 and 4 touch, so the middle one is blocked from both sides. Its match at x
    // = 10 stands apart and is free.
    std::vector<std::vector<int>> records = {{0, 0, 0, N, 1, 0}, {0, 2, 0, N, 2, 0}, {0, 4, 0, N, 1, 0},
                                             {0, 10, 0, N, 2, 0}};
    StartLevel(LevelJson(records), 1);
    EXPECT_FLOAT_EQ(gp().maxScore(), 70.f);
    // No button was pressed: level one turns the highlight on by itself.
    EXPECT_TRUE(gp().usedLightItem());
    StepSeconds(0.6);
    // The tile between two others is darkened; the free ones are not.
    EXPECT_LT(view().GetTile(Id(0, 2, 0))->FaceColor().r, 0.6f);
    EXPECT_FLOAT_EQ(view().GetTile(Id(0, 0, 0))->FaceColor().r, 1.f);
}

// Runs the same level with the setting on and then off, so the second round shows that the camera
// change comes from the setting and not from the taps.
TEST_F(GameplayTest, AutoZoomRefitsTheCameraAfterATurnUnlessSwitchedOff) {
    for (int setting : {1, 0}) {
        SCOPED_TRACE(setting);
        engine::Settings::Instance().SetInt("AUTOZOOM", setting);
        // A column as tall as the board that shrinks to a short one.
        std::vector<std::vector<int>> records;
        // Twelve tiles at y = 0 to 22, where neighbours share a value: 0 and 2 hold value 1, 20
        // and 22 hold value 6.
        for (int y = 0; y < 12; ++y) records.push_back({0, 0, 2 * y, N, 1 + y / 2, 0});
        StartLevel(LevelJson(records), 20);
        const float before = engine::Camera::Main()->OrthographicSize();
        for (int k = 0; k < 5; ++k) {
            // Removes pairs from the far end: 20 and 22 first, 4 and 6 last. Only 0 and 2 remain,
            // which keeps the level from being won.
            TapTile(Id(0, 0, 20 - 4 * k));
            TapTile(Id(0, 0, 22 - 4 * k));
        }
        StepSeconds(1.5);
        const float after = engine::Camera::Main()->OrthographicSize();
        if (setting == 1) {
            // A smaller orthographic size means the camera has moved in on the shorter column.
            EXPECT_LT(after, before - 0.25f);
        } else {
            EXPECT_FLOAT_EQ(after, before);
        }
        // Clears the scene and lets a frame pass, so the next round loads its level into an empty
        // world.
        game().GetWorld().DestroyScene();
        game().Step();
    }
}

}  // namespace gameplaytest

namespace gameplaytest {

TEST_F(GameplayTest, TheOfferBoxBuysTheHighlightWithGold) {
    Player().GetProfile().Gold = 500;
    StartLevel(LevelJson(SpacedPairs(3)), 20);
    TapItem(ItemType::Light);
    ASSERT_TRUE(ui().adsBox->ActiveSelf());
    // The position is read while the box is open and kept, so the second tap can go to the same
    // spot after the box has closed.
    const engine::Vec3 buy = ui().adsBox->Find("BuyButton")->WorldPosition();
    TapCanvas({buy.x, buy.y});
    EXPECT_TRUE(gp().usedLightItem());
    // The highlight costs 100 of the 500 gold.
    EXPECT_EQ(Player().GetCurrentGold(), 400);
    EXPECT_FALSE(ui().adsBox->ActiveSelf());
    EXPECT_FALSE(ui().ItemHighLightFreeTilesBtn->Interactable());
    // Once per attempt.
    TapCanvas({buy.x, buy.y});
    EXPECT_EQ(Player().GetCurrentGold(), 400);
}

}  // namespace gameplaytest

namespace gameplaytest {

// With only four pairs on the board the booster turns all eight tiles, so no normal tile is left
// to count.
TEST_F(GameplayTest, BeeBoosterOnFourPairsMakesEightBeeTiles) {
    GamePlay::preStartItems = std::vector<ItemType>{ItemType::Bee};
    StartLevel(LevelJson(SpacedPairs(4)), 40, false);
    ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::WaitingUserInput; }, 20));
    int bees = 0;
    // Bee tiles are told by their value, whereas bomb and star tiles are told by their type.
    for (const auto& t : gp().attempt()->board().tilesList()) bees += t->value == GamePlay::BEE_TILE_VALUE;
    EXPECT_EQ(bees, 8);
    EXPECT_EQ(gp().totalNormalAndWrappedTiles.Value(), 0);
    GamePlay::preStartItems.reset();
}

// Once the pair of 1s is gone, 3 lies on 2 and 2 lies on 3: each free tile covers the other's
// match, so no move is left. The bomb can still take both pairs.
TEST_F(GameplayTest, AFreeOfferWorksWithNoGoldAndNoItem) {
    std::vector<std::vector<int>> records = {{0, 0, 0, N, 1, 0}, {0, 4, 0, N, 1, 0}, {0, 8, 0, N, 2, 0},
                                             {1, 8, 0, N, 3, 0}, {0, 12, 0, N, 3, 0}, {1, 12, 0, N, 2, 0}};
    struct Popups : IGameplayPopups {
        std::function<bool(bool)> use;
        bool free = false;
        void ShowItemOffer(ItemType, int, std::function<bool(bool)> u, std::function<void()>, bool f) override {
            use = std::move(u);
            free = f;
        }
    } popups;
    GameHooks::SetPopups(&popups);
    // With no gold and no item, accepting works only because the offer is free. The free bomb flag
    // is left unset here, unlike in the test of a paid offer.
    Player().GetProfile().Gold = 0;
    StartLevel(LevelJson(records), 20);
    TapTile(Id(0, 0, 0));
    TapTile(Id(0, 4, 0));
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(popups.use); }, 5));
    ASSERT_TRUE(popups.free);  // the first bomb offer of the player's life
    // The result tells that the offer was accepted; the bomb itself runs over the frames that
    // follow.
    EXPECT_TRUE(popups.use(true));
    EXPECT_EQ(gp().lastToast(), "No more moves!");
    ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::EndGame; }, 10));
    EXPECT_EQ(gp().Summary().result, LevelResult::Win);  // the bomb took both covered pairs
    EXPECT_EQ(Player().GetCurrentGold(), 0);
    GameHooks::SetPopups(nullptr);
}

}  // namespace gameplaytest

// A time tile whose removal frees the last bear wins the level; its extra minute arrives a
// second later, during the win animation. Nothing may reopen play then: not the minute,
// not an item button, not the pause button, not the back key, not a touch on a tile.
TEST_F(GameplayTest, ATimeTileThatWinsLeavesTheLevelWonWhateverIsTouchedDuringTheWinAnimation) {
    // The bear lies under the time tile, so removing that tile frees it and wins, although four
    // normal tiles are still on the board.
    ScriptedPopups popups;
    GameHooks::SetPopups(&popups);
    const int B = static_cast<int>(TileType::smallBear), T = static_cast<int>(TileType::time);
    std::vector<std::vector<int>> records = {{0, 0, 0, B, 0, 0},  {1, 0, 0, T, 0, 0},  {0, 6, 0, N, 5, 0},
                                             {0, 10, 0, N, 5, 0}, {0, 14, 0, N, 6, 0}, {0, 18, 0, N, 6, 0}};
    // Plenty of gold and three of each item, so a press that does nothing cannot be put down to
    // having nothing to spend.
    Player().GetProfile().Gold = 5000;
    for (ItemType type : {ItemType::Light, ItemType::Hint, ItemType::Bomb, ItemType::Shuffle, ItemType::Time})
        Player().AddItemToProfile(type, 3);
    StartLevel(LevelJson(records, 100), 20);
    TapTile(Id(0, 6, 0));  // the clock starts with the first touch
    TapTile(Id(1, 0, 0));
    ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::EndGame; }, 5));
    ASSERT_EQ(gp().Summary().result, LevelResult::Win);
    // The values at the moment of the win, which the checks after the loop expect unchanged.
    const int score = gp().score.Value();
    const float timeLeft = gp().timeLimit.Value();
    // The win animation's views are no longer the board view's.
    EXPECT_TRUE(view().tilesList.empty());

    // Three rounds of half a second and the frames of the taps carry the test past the second
    // after which the extra minute arrives.
    for (int round = 0; round < 3; ++round) {
        for (ItemType type : {ItemType::Light, ItemType::Hint, ItemType::Bomb, ItemType::Shuffle, ItemType::Time})
            TapItem(type);
        const engine::Vec3 pause = ui().pauseButton->WorldPosition();
        TapCanvas({pause.x, pause.y});
        game().InjectBack();
        game().Step();
        for (int id : {Id(0, 6, 0), Id(0, 14, 0), Id(0, 18, 0)}) {
            engine::Vec2 point;
            // TapTile fails the test when a tile has no touch point, so tiles that are no longer
            // in the view are left out.
            if (view().TileTouchPoint(id, point)) TapTile(id);
        }
        StepSeconds(0.5);
        EXPECT_EQ(gp().gameplayState(), GameplayState::EndGame) << round;
        EXPECT_EQ(popups.pauses, 0) << round;
    }
    EXPECT_EQ(gp().Summary().result, LevelResult::Win);
    EXPECT_EQ(gp().score.Value(), score);
    // Neither the running clock nor the late minute may change the time once the level is won.
    EXPECT_FLOAT_EQ(gp().timeLimit.Value(), timeLeft);
    EXPECT_EQ(gp().hintEffectRemainTurn.Value(), 0);
    EXPECT_EQ(Player().GetCurrentGold(), 5000);
    for (ItemType type : {ItemType::Light, ItemType::Hint, ItemType::Bomb, ItemType::Shuffle, ItemType::Time})
        EXPECT_EQ(Player().GetCurrentItemAmount(type), 3) << static_cast<int>(type);
    // After all the touches the win animation still has to reach its end and ask for the win
    // popup.
    ASSERT_TRUE(StepUntil([this] { return gp().pendingPopup() == PendingPopup::Win; }, 5));
    EXPECT_EQ(gp().gameplayState(), GameplayState::EndGame);
}

// An item used or bought during play is on disk at once.
TEST_F(GameplayTest, AnItemUsedOrBoughtInTheLevelIsSavedAtOnce) {
    Player().GetProfile().Gold = 1000;
    Player().AddItemToProfile(ItemType::Hint, 1);
    // Puts a known state on disk first: one hint and 1000 gold.
    Player().SavePlayerInfo();
    StartLevel(LevelJson(SpacedPairs(6)), 20);
    struct Step {
        int owned, gold;
    };
    // The first press uses the owned hint and leaves the gold alone; the second buys one at 90,
    // which gives 910.
    for (const Step& s : {Step{0, 1000}, Step{0, 910}}) {
        TapItem(ItemType::Hint);
        // A second player reads what is on disk, as a restarted game would.
        PlayerManager::ResetInstance();
        // The first Player() call after the reset makes a new player from the save folder, so an
        // amount held only in memory would be missing here. The next press then works on that
        // reloaded player.
        EXPECT_EQ(Player().GetCurrentItemAmount(ItemType::Hint), s.owned);
        EXPECT_EQ(Player().GetCurrentGold(), s.gold);
    }
}

}  // namespace gameplaytest
