// The level's popups: win stars and gift boxes, the level start boosters and heart, the
// item offer, the lose popup's retry, the pause popup, hearts and the reward fan.

#include "ScreensFixture.h"
#include "board/ResourcesHelper.h"
#include "gameplay/GameplayUI.h"
#include "player/Constant.h"
#include "player/PlayerManager.h"
#include "screens/AutoZoomConfig.h"
#include "screens/BasicPopup.h"
#include "screens/GameplayPopups.h"
#include "screens/LevelStartPopup.h"
#include "screens/LosePopup.h"
#include "screens/MessageConfirmPopup.h"
#include "screens/OutOfHeartPopup.h"
#include "screens/PausePopup.h"
#include "screens/RewardEffectPopup.h"
#include "screens/ShuffleMoreTimePopup.h"
#include "screens/Toaster.h"
#include "screens/WinPopup.h"
#include "services/BackManager.h"
#include "services/MessageEventSystem.h"
#include "services/game/TutorialPresenter.h"
#include "common/HandChecks.h"
#include "WinScreen.h"

using namespace engine;
using namespace engine::ui;
using namespace Mahjong;
using namespace Mahjong::Screens;
using Mahjong::Gameplay::GamePlay;
using Mahjong::Gameplay::PendingPopup;
using Mahjong::Gameplay::GameplayState;
namespace winscreen = screenstest::winscreen;

namespace screenstest {
namespace {

// Fetches the manager afresh on each call, because some tests drop it midway with ResetInstance. A
// reference kept across such a reset would belong to the manager from before it.
PlayerManager& Player() { return PlayerManager::Instance(); }

// Neither Find nor Get is checked here, so the button must have a child named "Label" that carries
// a Text.
std::string LabelOf(Button* b) { return b->GetNode()->Find("Label")->Get<Text>()->GetText(); }

// ---- win -----------------------------------------------------------------------------------

TEST(WinStars, FromTheScoreRatio) {
    // The pairs sit on both sides of each limit. With a maximum of 100, 75 still earns two stars
    // and 74.9 only one; 50 earns one and 49.9 none. The 120 row shows that a score above the
    // maximum stays at three stars.
    struct Case {
        float score, max;
        int stars;
    } cases[] = {{100, 100, 3}, {120, 100, 3},   {75, 100, 2}, {74.9f, 100, 1},
                 {50, 100, 1},  {49.9f, 100, 0}, {0, 100, 0}};
    // The score is added to the message so that a failure names its row; the loop alone would not
    // tell which one broke.
    for (const auto& c : cases) EXPECT_EQ(WinPopup::StarsFor(c.score, c.max), c.stars) << c.score;
}

// Opens the win popup the way a finished level does, and counts in next_ how often the popup calls
// back to move on. Tests that want a popup without a recorded win call WinPopup::Show themselves.
class WinTest : public ScreensTest {
protected:
    // The win as a level ends it: recorded by the player's records, then shown.
    WinPopup* Open(int level, float score = 90, float max = 100) {
        // RecordWin takes only a score and stars, so the level and map must be set first. That is
        // how a test that opens level 10 can then read its stars back from level 10.
        Player().SetCurrentPlayingLevel(level);
        Player().SetCurrentMap(0);
        next_ = 0;
        // The stars come from the float score, while the record keeps the score cut to an int. A
        // fractional score near a limit is therefore judged before it is cut.
        const WinRecord& win = Player().RecordWin(static_cast<int>(score), WinPopup::StarsFor(score, max));
        WinPopup* p = WinPopup::Show(Layer(), win, max, [this] { ++next_; });
        // Every popup from Open is already half a second old. Add this 0.5 s to the waits in the
        // tests when working out where the animation stands.
        StepSeconds(0.5);
        return p;
    }
    int next_ = 0;
};

// Follows the win animation by stepping time. The score text must still read 0 when Open returns,
// so a shorter wait in the popup or a longer step in Open would break the first check.
TEST_F(WinTest, StarsLightUpInTurnAndTheScoreCounts) {
    WinPopup* p = Open(10, 80, 100);
    EXPECT_EQ(p->Stars(), 2);
    EXPECT_EQ(Player().GetLevelStars(10), 2);
    EXPECT_EQ(p->scoreText->GetText(), "0");
    // With the 0.5 s spent in Open this makes 1.8 s, past the 1.5 s that the wait and the count
    // take together.
    StepSeconds(1.3);  // 1 s wait, the 0.5 s count
    EXPECT_EQ(p->scoreText->GetText(), "80");
    // 80 of 100 fills the bar to 0.8. The tolerance allows for float rounding in an animated
    // value.
    EXPECT_NEAR(p->scoreBar->FillAmount(), 0.8f, 1e-3);
    StepSeconds(1.0);
    // A star's state is read from its red channel: close to 1 once lit, below a half while dark.
    // The last second of stepping gives both earned stars time to light.
    EXPECT_GT(p->stars[0]->GetNode()->GetColor().r, 0.99f);
    EXPECT_GT(p->stars[1]->GetNode()->GetColor().r, 0.99f);
    EXPECT_LT(p->stars[2]->GetNode()->GetColor().r, 0.5f);  // not earned
}

// The popup shows a win; it is the level's end that records it.
TEST_F(WinTest, APopupOpenedOnItsOwnRecordsNothing) {
    Player().SetCurrentPlayingLevel(10);
    Player().SetCurrentMap(0);
    // Level 10 is both the level played and the last one unlocked, so a win recorded by mistake
    // could show up as a higher unlocked level as well as in the stars.
    Player().GetProgress().SetUnlockedLevelsOfMap(0, 10);
    // Comparing the save counter catches a write to the progress file even when the values written
    // are the same as before.
    const std::int32_t progressSaves = Player().SavesThisRun().playerProgress;
    // This form of Show takes the bare score and maximum instead of a WinRecord, so the popup
    // works out its two stars by itself. The callback may be null.
    WinPopup* p = WinPopup::Show(Layer(), 80, 100, nullptr);
    StepSeconds(2.6);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Stars(), 2);
    EXPECT_EQ(p->scoreText->GetText(), "80");
    EXPECT_EQ(Player().GetLevelStars(10), 0);
    EXPECT_EQ(Player().GetCurrentUnlockedLevel(0), 10);
    EXPECT_EQ(Player().SavesThisRun().playerProgress, progressSaves);
}

// Walks one win popup through its whole life: Next locked, free box, paid box, video box, refusal
// for lack of gold, then leaving. The steps share one clock and one purse, so a changed wait or
// amount early on shifts the checks after it.
TEST_F(WinTest, NextWaitsForABoxThenTheOtherBoxesCost30Then90AndAVideoBoxFollows) {
    Player().GetProfile().Gold = 200;
    WinPopup* p = Open(10);
    // The flag and a real tap are both tested: a button that only looked disabled would pass the
    // first check and fail the ones after the tap.
    EXPECT_FALSE(p->NextBtn->Interactable());
    TapNode(p->NextBtn->GetNode());
    StepSeconds(0.5);
    EXPECT_EQ(next_, 0);
    EXPECT_FALSE(p->IsClosing());

    // The three shut boxes, left to right, as the player sees them.
    Node* popup = p->GetNode();
    // This must stop the test on failure, because the three node pointers taken next are used
    // without a null check.
    ASSERT_EQ(winscreen::Boxes(popup).size(), 3u);
    Node* left = winscreen::Box(popup, 0);
    Node* middle = winscreen::Box(popup, 1);
    Node* right = winscreen::Box(popup, 2);
    EXPECT_EQ(winscreen::OpenBoxes(popup), 0);

    // Read after the popup is open, so only what the box gives can change it. The amount varies,
    // which is why the check below asks for more gold and not for a fixed sum.
    const int goldBefore = Player().GetCurrentGold();
    TapNode(middle);
    StepSeconds(0.6);  // the box opens, then its gifts fan out over it
    EXPECT_TRUE(winscreen::ShowsGifts(middle));
    EXPECT_EQ(winscreen::OpenBoxes(popup), 1);
    EXPECT_GT(Player().GetCurrentGold(), goldBefore);  // the free box holds gold
    EXPECT_TRUE(p->NextBtn->Interactable());
    // The buy buttons share the boxes' order: index 0 belongs to the left box and index 2 to the
    // right one. Index 1 belongs to the middle box, which is already open here.
    EXPECT_TRUE(p->buyMoreBtns[0]->GetNode()->ActiveSelf());
    EXPECT_TRUE(p->buyMoreBtns[2]->GetNode()->ActiveSelf());
    EXPECT_EQ(LabelOf(p->buyMoreBtns[0]), "30");
    // The other boxes open only for gold now: a tap on one gives nothing.
    const int goldAfterFree = Player().GetCurrentGold();
    TapNode(left);
    StepSeconds(0.6);
    EXPECT_FALSE(winscreen::ShowsGifts(left));
    EXPECT_EQ(Player().GetCurrentGold(), goldAfterFree);

    // The purchase takes 30 and the box gives 10 to 19 back, so the purse ends 20 to 11 gold
    // lower. From 210 gold, for example, it lands between 190 and 199.
    const int goldBeforeBuy = Player().GetCurrentGold();
    TapNode(p->buyMoreBtns[0]->GetNode());
    StepSeconds(0.6);
    EXPECT_TRUE(winscreen::ShowsGifts(left));
    EXPECT_EQ(winscreen::OpenBoxes(popup), 2);
    EXPECT_FALSE(p->buyMoreBtns[0]->GetNode()->ActiveSelf());
    // The price depends on how many boxes have been bought, not on which box it is: buying the
    // left one raises the right one to 90.
    EXPECT_EQ(LabelOf(p->buyMoreBtns[2]), "90");
    EXPECT_GE(Player().GetCurrentGold(), goldBeforeBuy - 30 + 10);  // the second box holds 10 to 19 gold
    EXPECT_LT(Player().GetCurrentGold(), goldBeforeBuy - 30 + 20);

    // 3 s after the free box, it shrinks away (0.2 s) and the video box takes its place.
    StepSeconds(1.0);  // 2.8 s after the free box
    EXPECT_TRUE(middle->ActiveInHierarchy());
    EXPECT_EQ(winscreen::VideoBox(popup), nullptr);
    // The clock now stands at 3.3 s after the free box, just past the 3.2 s at which the shrinking
    // ends. The check before it at 2.8 s and this one bracket the swap.
    StepSeconds(0.5);
    EXPECT_FALSE(middle->ActiveInHierarchy());
    ASSERT_NE(winscreen::VideoBox(popup), nullptr);
    // The video box is compared by screen position because it is a different node from the box it
    // replaces.
    EXPECT_NEAR(winscreen::ScreenX(winscreen::VideoBox(popup)), winscreen::ScreenX(middle), 1.f);
    EXPECT_FALSE(winscreen::ShowsGifts(winscreen::VideoBox(popup)));
    EXPECT_TRUE(p->adsBtn->GetNode()->ActiveSelf());

    // Not enough gold for the last box: a toast, nothing bought.
    Player().GetProfile().Gold = 50;
    TapNode(p->buyMoreBtns[2]->GetNode());
    StepSeconds(0.6);
    EXPECT_FALSE(winscreen::ShowsGifts(right));
    EXPECT_EQ(Player().GetCurrentGold(), 50);
    EXPECT_EQ(Toaster::Instance().CurrentText(), "Not enough gold!");

    TapNode(p->NextBtn->GetNode());
    EXPECT_EQ(next_, 0);  // after the exit animation
    StepSeconds(0.4);
    EXPECT_EQ(next_, 0) << "and after the interstitial that shows over it";
    // The callback fires only when the advert is closed. A false result means no advert was there
    // to close, and the count below would then say nothing about the order.
    ASSERT_TRUE(CloseAdvert());
    EXPECT_EQ(next_, 1);
}

// Level 3 gets the free box and nothing more. The test waits beyond the moment when a later level
// would show its video box, so that its absence means something.
TEST_F(WinTest, EarlyLevelsOfferOnlyTheFreeBox) {
    WinPopup* p = Open(3);
    Node* popup = p->GetNode();
    Node* left = winscreen::Box(popup, 0);
    Node* middle = winscreen::Box(popup, 1);
    Node* right = winscreen::Box(popup, 2);
    ASSERT_NE(right, nullptr);
    TapNode(left);
    StepSeconds(0.6);
    EXPECT_TRUE(winscreen::ShowsGifts(left));
    EXPECT_EQ(winscreen::OpenBoxes(popup), 1);
    // This makes 3.5 s since the box was opened, past the 3.2 s after which level 10 swaps the
    // opened box for the video box.
    StepSeconds(2.9);
    for (Button* b : p->buyMoreBtns) EXPECT_FALSE(b->GetNode()->ActiveSelf());
    // The boxes that stay shut look it: faded, and not the opened one.
    EXPECT_LT(middle->GetColor().a, 0.9f);
    EXPECT_LT(right->GetColor().a, 0.9f);
    EXPECT_FLOAT_EQ(left->GetColor().a, 1.f);
    EXPECT_EQ(winscreen::VideoBox(popup), nullptr);
    EXPECT_TRUE(left->ActiveInHierarchy());
    EXPECT_EQ(winscreen::OpenBoxes(popup), 1);
    // The back key does nothing on the win popup.
    Back();
    EXPECT_FALSE(p->IsClosing());
}

// ---- level start ---------------------------------------------------------------------------

class LevelStartTest : public ScreensTest {
protected:
    // Opens the popup on a made-up level with a 24-tile goal and a 125 s limit, and clears what an
    // earlier popup may have left. The counters are zeroed on every call, so they speak only for
    // the popup opened last.
    LevelStartPopup* Open(int level, bool hard = false) {
        Gameplay::Data::LevelData data;
        data.isHardLevel = hard;
        data.gameConditions.Set(Gameplay::GameCondition::normal, 24);
        data.gameConditions.Set(Gameplay::GameCondition::timeLimit, 125);
        played_ = closed_ = 0;
        // preStartItems is static and outlives a popup. Without the reset, a later check that it
        // has a value could pass on the choice made in an earlier play.
        GamePlay::preStartItems.reset();
        auto* p = LevelStartPopup::Show(Layer(), data, level, [this] { ++played_; }, [this] { ++closed_; });
        StepSeconds(0.5);
        return p;
    }
    // Taps a booster slot and lets time pass, so that a following tap on the highlight slot counts
    // as a press of its own. Tests about the guard itself tap the node directly instead.
    void TapSlot(LevelStartPopup* p, int s) {
        TapNode(p->buttons[s]->GetNode());
        StepSeconds(0.35);  // past the highlight booster's double-press guard
    }
    // Counts of the play and close callbacks. They live in the fixture because the popup calls
    // back during later steps, after Open has returned.
    int played_ = 0, closed_ = 0;
};

TEST_F(LevelStartTest, TitleGoalsAndHardLevel) {
    // Marks the one-time video question as asked. Otherwise, above level 3 and with no highlight
    // owned, it would open on top of the popup under test.
    Player().GetProfile().level4WatchAdsTutorialDone = true;
    LevelStartPopup* p = Open(7, true);
    EXPECT_EQ(p->titleText->GetText(), "Hard Level 7");
    EXPECT_TRUE(p->TileMission->GetNode()->ActiveSelf());
    EXPECT_EQ(p->TileMission->number->Text(), "x24");
    EXPECT_TRUE(p->TimeMission->GetNode()->ActiveSelf());
    // 125 s is 2 minutes and 5 seconds, shown with both parts padded to two digits.
    EXPECT_EQ(p->TimeMission->number->Text(), "02:05");
    EXPECT_FALSE(p->BearMission->GetNode()->ActiveSelf());
    EXPECT_TRUE(p->buttons[0]->Locked());  // the bomb booster comes at level 15
    EXPECT_FALSE(p->buttons[3]->Locked());
}

// Follows gold, items and hearts through refusal, purchase, closing and play. The rule it holds: a
// purchase is paid and kept at once, a selection alone costs nothing, and only the tap on play
// takes the selected items and one heart.
TEST_F(LevelStartTest, ABoosterWithoutGoldIsRefusedAndTheHeartGoesOnlyOnPlay) {
    Player().GetProfile().level4WatchAdsTutorialDone = true;
    Player().GetProfile().Gold = 50;
    const int hearts = Player().GetCurrentHeart();
    LevelStartPopup* p = Open(40);
    TapSlot(p, 0);
    EXPECT_FALSE(p->isCheckedArr[0]);
    EXPECT_EQ(Player().GetCurrentGold(), 50);
    EXPECT_EQ(Player().GetCurrentItemAmount(ItemType::BombTile), 0);
    EXPECT_EQ(Toaster::Instance().CurrentText(), "Not enough gold!");

    // With gold: bought at once (kept even when unselected), one owned bee selected.
    Player().GetProfile().Gold = 250;
    Player().AddItemToProfile(ItemType::Bee, 1);
    // The gold and the bee were put into the profile directly, behind the open popup, so its slots
    // have to be refreshed before they are tapped.
    p->RefreshAllSlots();
    TapSlot(p, 0);
    EXPECT_TRUE(p->isCheckedArr[0]);
    // The bomb booster costs 100, leaving 150 of 250. The bought item still counts as owned while
    // selected, since it is taken only at play.
    EXPECT_EQ(Player().GetCurrentGold(), 150);
    EXPECT_EQ(Player().GetCurrentItemAmount(ItemType::BombTile), 1);
    TapSlot(p, 1);
    EXPECT_TRUE(p->isCheckedArr[1]);
    EXPECT_EQ(Player().GetCurrentHeart(), hearts);

    // Closing spends nothing.
    Back();
    StepSeconds(0.4);
    EXPECT_EQ(closed_, 1);
    EXPECT_EQ(Player().GetCurrentHeart(), hearts);
    EXPECT_EQ(Player().GetCurrentItemAmount(ItemType::BombTile), 1);

    // A new popup starts with nothing selected, so both slots are tapped again. This time the bomb
    // tile is already owned and is selected without another purchase.
    p = Open(40);
    TapSlot(p, 0);
    TapSlot(p, 1);
    TapNode(p->playButton->GetNode());
    // Checked with no step after the tap: the heart, the level and the items are settled right
    // away, while the play callback waits for the exit animation.
    EXPECT_EQ(Player().GetCurrentHeart(), hearts - 1);
    EXPECT_EQ(Player().GetCurrentPlayingLevel(), 40);
    ASSERT_TRUE(GamePlay::preStartItems.has_value());
    // The order matters in this comparison: the items are listed by slot, the bomb tile of slot 0
    // before the bee of slot 1.
    EXPECT_EQ(*GamePlay::preStartItems, (std::vector<ItemType>{ItemType::BombTile, ItemType::Bee}));
    EXPECT_EQ(Player().GetCurrentItemAmount(ItemType::BombTile), 0);
    EXPECT_EQ(Player().GetCurrentItemAmount(ItemType::Bee), 0);
    EXPECT_EQ(played_, 0);
    StepSeconds(0.4);
    EXPECT_EQ(played_, 1);
    EXPECT_EQ(closed_, 0);
}

// What a popup spends or grants is on disk at once: the game killed right after (here:
// the player's records read back from the save folder) finds it as the player left it.
TEST_F(LevelStartTest, BoostersTakenAtPlayGiftBoxGoldAndBoughtItemsAreSavedAtOnce) {
    // One way to spend or gain something, with the amounts expected afterwards. A negative amount
    // means the value is not fixed and is left out of the comparison.
    struct Case {
        const char* what;
        std::function<void()> act;
        int gold, bees, bombTiles, lights;
    };
    Player().GetProfile().level4WatchAdsTutorialDone = true;
    // Gives each case the same start, 500 gold and a single bee, and writes it to disk. A case
    // that forgot to save would then be read back as this start and differ from the live values.
    const auto start = [] {
        Player().GetProfile().Gold = 500;
        Player().GetProfile().Inventory = ItemBundle();
        Player().AddItemToProfile(ItemType::Bee, 1);
        Player().SavePlayerInfo();
    };
    // Set from inside the gift box case and checked after the loop, because its amounts vary and
    // do not fit the table.
    int goldAfterBox = 0;
    const Case cases[] = {
        {"a booster taken at play",
         [&] {
             LevelStartPopup* p = Open(40);
             TapSlot(p, 1);  // the owned bee
             // The action ends with this tap and no time is stepped after it, so a save made only
             // when the popup has finished closing would come too late for the test.
             TapNode(p->playButton->GetNode());
         },
         500, 0, 0, 0},
        {"a booster bought before play",
         [&] {
             LevelStartPopup* p = Open(40);
             // 100 of the 500 gold are gone and a bomb tile is owned. It is not played, so the bee
             // and the bought item both stay in the inventory.
             TapSlot(p, 0);  // the bomb booster, 100 gold
         },
         400, 1, 1, 0},
        {"a highlight bought for gold",
         [&] {
             LevelStartPopup* p = Open(40);
             TapSlot(p, 3);  // the highlight, none owned: its offer opens
             TapNode(p->adsBox->PriceButton->GetNode());
         },
         500 - Constant::GetBoosterItemPrice(ItemType::Light), 1, 0, 1},
        {"a gift box opened",
         [&] {
             Player().SetCurrentPlayingLevel(10);
             WinPopup* w = WinPopup::Show(Layer(), 90, 100, nullptr);
             StepSeconds(0.5);
             TapNode(winscreen::Box(w->GetNode(), 1));
             // The tap follows the free box directly, with no wait for its opening animation: the
             // paid boxes must be on offer as soon as the first one is taken.
             TapNode(w->buyMoreBtns[0]->GetNode());  // and one bought for 30
             goldAfterBox = Player().GetCurrentGold();
         },
         -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        start();
        c.act();
        // The four amounts must stand in the same order as in the expected vector below, since the
        // two are compared by index.
        const auto state = [] {
            return std::vector<int>{Player().GetCurrentGold(), Player().GetCurrentItemAmount(ItemType::Bee),
                                    Player().GetCurrentItemAmount(ItemType::BombTile),
                                    Player().GetCurrentItemAmount(ItemType::Light)};
        };
        // Taken before the manager is dropped. The values read from disk are compared with these
        // and not with the table, so the gift box case is checked in full despite its open
        // amounts.
        const std::vector<int> live = state();
        // -1: whatever the box held.
        const std::vector<int> expected = {c.gold, c.bees, c.bombTiles, c.lights};
        for (std::size_t k = 0; k < live.size(); ++k) {
            if (expected[k] >= 0) {
                EXPECT_EQ(live[k], expected[k]) << c.what << " #" << k;
            }
        }
        // Killed now: a new player manager reads the save.
        PlayerManager::ResetInstance();
        EXPECT_EQ(state(), live) << c.what;
        StepSeconds(0.5);
        // Clears the popups this case left on the layer, so that the next case opens its own on an
        // empty one.
        for (Node* child : Layer()->Children()) child->Destroy();
        game().Step();
    }
    // 500 gold less the 30 paid leaves 470; anything above that came out of the boxes.
    EXPECT_GT(goldAfterBox, 500 - 30);  // both boxes held gold
}

TEST_F(LevelStartTest, NoHeartNoPlay) {
    Player().GetProfile().level4WatchAdsTutorialDone = true;
    // The level itself is open and the gold untouched, so the missing heart is the only thing that
    // can hold back play. The popup must stay open so that the player can still act on it.
    Player().GetProfile().Heart = 0;
    LevelStartPopup* p = Open(8);
    TapNode(p->playButton->GetNode());
    StepSeconds(0.5);
    EXPECT_FALSE(p->IsClosing());
    EXPECT_EQ(played_, 0);
}

TEST_F(LevelStartTest, LevelTwoGivesTheHighlightFreeWithoutTouchingTheInventory) {
    // With no gold and no highlight owned, the slot can be selected only because it is free; a
    // purchase could not stand in for it.
    Player().GetProfile().Gold = 0;
    LevelStartPopup* p = Open(2);
    EXPECT_TRUE(p->isFree[3]);
    EXPECT_FALSE(p->buttons[3]->groupAmountAndPrice->ActiveSelf());
    TapSlot(p, 3);
    EXPECT_TRUE(p->isCheckedArr[3]);
    TapNode(p->playButton->GetNode());
    ASSERT_TRUE(GamePlay::preStartItems.has_value());
    EXPECT_EQ(*GamePlay::preStartItems, std::vector<ItemType>{ItemType::Light});
    // The free highlight is handed to the level but was not owned, so the count must stay at 0 and
    // not be lowered by the play.
    EXPECT_EQ(Player().GetCurrentItemAmount(ItemType::Light), 0);
}

// The two taps come with no time stepped between them. If both counted, the second would unselect
// the slot again, so a slot still selected proves that one was dropped.
TEST_F(LevelStartTest, TwoHighlightPressesWithinAThirdOfASecondCountAsOne) {
    Player().GetProfile().level4WatchAdsTutorialDone = true;
    // Owning the item makes the tap a plain on and off switch. With none owned, it would open the
    // buy-or-watch box instead.
    Player().AddItemToProfile(ItemType::Light, 2);
    LevelStartPopup* p = Open(9);
    TapNode(p->buttons[3]->GetNode());
    TapNode(p->buttons[3]->GetNode());
    EXPECT_TRUE(p->isCheckedArr[3]);  // the second press was ignored
    StepSeconds(0.35);
    TapNode(p->buttons[3]->GetNode());
    EXPECT_FALSE(p->isCheckedArr[3]);
}

TEST_F(LevelStartTest, TheVideoQuestionComesOnceAboveLevelThreeWithoutHighlight) {
    LevelStartPopup* p = Open(15);
    EXPECT_TRUE(p->AskedWatchVideo());
    EXPECT_FALSE(p->isFree[0]);  // replaces level 15's free bomb
    // The flag is set when the question is put, before any answer, so closing it with the back key
    // still uses up the one time.
    EXPECT_TRUE(Player().GetProfile().level4WatchAdsTutorialDone);
    // The front of the handler list is the popup on top, the one the back key reaches first. The
    // cast gives null if that is some other popup.
    auto* question = dynamic_cast<MessageConfirmPopup*>(BackManager::Instance().Handlers().front());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->MessageText->GetText(), "Do you want to watch a video to highlight playable tiles for FREE?");
    Back();
    // The first back key closes the question and the second the level start popup under it. Each
    // gets time to finish its exit before the next step.
    StepSeconds(0.4);
    Back();
    StepSeconds(0.4);
    LevelStartPopup* again = Open(16);
    EXPECT_FALSE(again->AskedWatchVideo());
}

// The level start popup introduces what a level brings: its text, a light and a hand on
// what to touch, then (for a free booster) on play; play or close takes the queue off the bus.
TEST_F(LevelStartTest, IntroductionsLeadToTheFreeBoosterThenToPlay) {
    struct Case {
        int level;
        int slot;        // the free booster lit first, or -1
        bool spotlight;  // the first target is lit (level 23 only points)
        bool top;        // the message at the top anchor
    };
    // Covers the kinds of introduction: text and play button only, a free booster followed by
    // play, the message at the top, and one level that points without a light. A level whose
    // introduction changes needs its row changed here too.
    const Case cases[] = {{1, -1, true, false},  {2, 3, true, false},  {3, -1, true, false},
                          {12, -1, true, false}, {15, 0, true, true},  {23, -1, false, false},
                          {30, 1, true, true},   {36, 2, true, true},  {121, -1, true, false}};
    // Uses EXPECT and not ASSERT because a fatal check can stand only in a function that returns
    // void. On failure it goes on with an empty rectangle.
    const auto centreOf = [](Node* n) {
        engine::Rect r{};
        EXPECT_TRUE(TutorialPresenter::ElementRect(n, r));
        return r.Center();
    };
    // A fatal check in here leaves only the lambda, not the test, so the calling loop goes on to
    // its next checks.
    const auto pointsAt = [&](LevelStartPopup* p, Node* target, const std::string& what) {
        engine::Rect r{};
        ASSERT_TRUE(TutorialPresenter::ElementRect(target, r)) << what;
        Mahjong::Testing::ExpectFingerOnEdge(*p->tutPresenter, r, what);
    };
    for (const Case& c : cases) {
        const std::string what = "level " + std::to_string(c.level);
        Player().GetProfile().level4WatchAdsTutorialDone = true;
        LevelStartPopup* p = Open(c.level);
        StepSeconds(0.8);
        ASSERT_NE(p->tutPresenter, nullptr) << what;
        TutorialPresenter& o = *p->tutPresenter;
        ASSERT_TRUE(o.MessageShown()) << what;
        EXPECT_EQ(o.MessageText(), std::string(Constant::GetLevelStartText(c.level))) << what;
        // Heights grow upwards, and a message counts as being at the top when it lies more than
        // 300 units above the middle anchor. The comparison works both ways: a message expected in
        // the middle fails if it sits that high.
        EXPECT_EQ(c.top, o.MessagePoint().y > centreOf(p->TutPopupMidPosition).y + 300) << what;
        // The first target is the free booster if the level brings one, otherwise the play button.
        Node* first = c.slot >= 0 ? p->buttons[c.slot]->Button : p->playButton->GetNode();
        EXPECT_EQ(o.SpotlightCount(), c.spotlight ? 1u : 0u) << what;
        pointsAt(p, first, what);
        if (c.slot >= 0) {
            EXPECT_TRUE(p->isFree[c.slot]) << what;
            TapSlot(p, c.slot);
            EXPECT_TRUE(p->isCheckedArr[c.slot]) << what;
            // Selecting the booster moves the light and the hand on to play; the pause covers that
            // change. The overlay is the same one, so the reference taken earlier is still good.
            StepSeconds(0.4);
            ASSERT_EQ(o.SpotlightCount(), 1u) << what;
            pointsAt(p, p->playButton->GetNode(), what);
        }
        if (c.level == 121) {
            // A touch anywhere closes it.
            TapNode(p->TutPopupMidPosition);
            StepSeconds(0.4);
            EXPECT_FALSE(o.Active()) << what;
        }
        // The queue must still be listening here, also at level 121, where the overlay has just
        // been closed by a touch.
        ASSERT_TRUE(p->tutManager->Registered()) << what;
        // The raw pointer is used right after the tap, while the popup that owns the queue is
        // still there. It must not be used after the next step, when the popup may have gone with
        // its queue.
        TutorialManager* queue = p->tutManager.get();
        TapNode(p->playButton->GetNode());
        EXPECT_FALSE(queue->Registered()) << what;
        StepSeconds(0.5);
        EXPECT_EQ(played_, 1) << what;
        // Every pass plays the level and so costs a heart. Without the refill the nine cases could
        // run out of hearts, and play would then be refused.
        Player().GetProfile().Heart = 5;
    }
    // Levels without an introduction make no overlay.
    LevelStartPopup* plain = Open(7);
    StepSeconds(0.8);
    EXPECT_EQ(plain->tutPresenter, nullptr);
}

// "Yes" to the video question: the hand goes to the highlight booster, then to the video
// button of the box it opens; "No" drops the lesson.
TEST_F(LevelStartTest, YesToTheVideoQuestionLeadsToTheVideoButton) {
    // The question flag is left unset on purpose. Level 40 has no introduction in the table above,
    // so the lesson can only come from the question.
    LevelStartPopup* p = Open(40);
    ASSERT_TRUE(p->AskedWatchVideo());
    StepSeconds(0.3);
    auto* question = dynamic_cast<MessageConfirmPopup*>(BackManager::Instance().Handlers().front());
    ASSERT_NE(question, nullptr);
    TapNode(question->yesBtn->GetNode());
    StepSeconds(0.6);
    TutorialPresenter& o = *p->tutPresenter;
    ASSERT_TRUE(o.MessageShown());
    EXPECT_EQ(o.MessageText(), "Then touch here!");
    ASSERT_EQ(o.SpotlightCount(), 1u);
    engine::Rect slot{};
    ASSERT_TRUE(TutorialPresenter::ElementRect(p->buttons[3]->Button, slot));
    // The light may be larger than its target, so the test asks that its centre lies on the slot
    // and not that the rectangles match.
    EXPECT_TRUE(slot.Contains(o.SpotlightRects()[0].Center()));
    // No highlight is owned, so this tap opens the buy-or-watch box, and that moves the lesson on
    // to its second message.
    TapSlot(p, 3);
    ASSERT_TRUE(p->adsBox->GetNode()->ActiveSelf());
    StepSeconds(0.6);
    ASSERT_TRUE(o.MessageShown());
    EXPECT_EQ(o.MessageText(), "And now touch here to start the video.");
    engine::Rect video{};
    ASSERT_TRUE(TutorialPresenter::ElementRect(p->adsBox->WatchAdsButton->GetNode(), video));
    ASSERT_EQ(o.SpotlightCount(), 1u);
    EXPECT_TRUE(video.Contains(o.SpotlightRects()[0].Center()));
    Mahjong::Testing::ExpectFingerOnEdge(o, video, "video button");
    // Closed: the queue leaves the bus (and goes with the popup).
    ASSERT_TRUE(p->tutManager->Registered());
    // The number of listeners is compared before and after, so the test does not depend on how
    // many others are on the bus; just one must leave with the popup.
    const std::size_t listening = MessageEventSystem::HandlerCount();
    Back();
    StepSeconds(0.5);
    EXPECT_EQ(MessageEventSystem::HandlerCount(), listening - 1);

    // "No": nothing follows.
    PlayerManager::ResetInstance();
    // The first half used up the one-time question, and that may have been saved. The flag is
    // cleared by hand so that the question comes again.
    Player().GetProfile().level4WatchAdsTutorialDone = false;
    LevelStartPopup* q = Open(41);
    StepSeconds(0.3);
    auto* again = dynamic_cast<MessageConfirmPopup*>(BackManager::Instance().Handlers().front());
    ASSERT_NE(again, nullptr);
    TapNode(again->noBtn->GetNode());
    StepSeconds(0.6);
    EXPECT_FALSE(q->tutManager->hasTutorial());
    EXPECT_FALSE(q->tutPresenter->MessageShown());
}

// ---- the item offer -----------------------------------------------------------------------

TEST_F(ScreensTest, TheItemOfferIsFreeTheFirstTimeAndNeverClosesByItself) {
    // Four tiles in two pairs. The level is only a stage here: the offer is asked for directly and
    // does not wait for the board to run out of moves.
    StartLevel(
        gameplaytest::LevelJson({{0, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 1, 0}, {0, 8, 0, 2, 1, 0}, {0, 12, 0, 2, 1, 0}}), 7);
    // A precondition: the offer is free only while this flag is unset, so a profile that already
    // had it would fail the checks below for the wrong reason.
    ASSERT_FALSE(Player().GetProfile().tutorialFreeItemShuffleDone);
    gp().ShowPopupItem(ItemType::Shuffle, "No more moves!");
    StepSeconds(2.8);
    ASSERT_EQ(gp().pendingPopup(), PendingPopup::ItemOffer);
    auto* offer = dynamic_cast<ShuffleMoreTimePopup*>(BackManager::Instance().Handlers().front());
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->_isFree);
    EXPECT_TRUE(offer->freeLabel->ActiveSelf());
    EXPECT_FALSE(offer->groupPrice->ActiveSelf());
    EXPECT_FALSE(offer->groupAmount->ActiveSelf());
    EXPECT_TRUE(offer->hand->ActiveSelf());
    // The text comes from the popup and the item type; the wording passed to ShowPopupItem above
    // is a different one.
    EXPECT_EQ(offer->DescriptionText->GetText(), "No more move.\nUse Shuffle Item?");  // a sentence a line
    // Longer than the ten seconds after which a paid offer gives up, so a countdown running by
    // mistake would have ended by now.
    StepSeconds(12);
    EXPECT_FALSE(offer->IsClosing());  // no countdown on a free offer
    Back();
    EXPECT_FALSE(offer->IsClosing());  // nor a back key
    // Read just before the item is used, to show that a free use takes nothing from the inventory.
    const int owned = Player().GetCurrentItemAmount(ItemType::Shuffle);
    TapNode(offer->useBtn->GetNode());
    EXPECT_TRUE(offer->IsClosing());
    EXPECT_EQ(Player().GetCurrentItemAmount(ItemType::Shuffle), owned);
    EXPECT_NE(gp().gameplayState(), GameplayState::EndGame);
}

TEST_F(ScreensTest, APaidItemOfferCountsDownTenSecondsAndLosesTheLevel) {
    StartLevel(
        gameplaytest::LevelJson({{0, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 1, 0}, {0, 8, 0, 2, 1, 0}, {0, 12, 0, 2, 1, 0}}), 7);
    // Marks the free shuffle as used, which turns the same call into the paid offer with its price
    // and timer.
    Player().GetProfile().tutorialFreeItemShuffleDone = true;
    gp().ShowPopupItem(ItemType::Shuffle, "No more moves!");
    StepSeconds(2.8);
    auto* offer = dynamic_cast<ShuffleMoreTimePopup*>(BackManager::Instance().Handlers().front());
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->_isFree);
    EXPECT_TRUE(offer->groupPrice->ActiveSelf());
    EXPECT_EQ(offer->ItemPrice->GetText(), std::to_string(Constant::GetIngameItemPrice(ItemType::Shuffle, 0)));
    EXPECT_TRUE(offer->Timer->Running());
    // Brackets the ten seconds: after 9.0 s the offer must still be open, and after 10.5 s the
    // level must be lost without any tap.
    StepSeconds(9.0);
    EXPECT_FALSE(offer->IsClosing());
    EXPECT_NE(gp().gameplayState(), GameplayState::EndGame);
    StepSeconds(1.5);
    EXPECT_EQ(gp().gameplayState(), GameplayState::EndGame);
    EXPECT_EQ(gp().pendingPopup(), PendingPopup::Lose);
    // Stops the test if no popup is open, since front() on an empty list is undefined.
    ASSERT_FALSE(BackManager::Instance().Handlers().empty());
    EXPECT_NE(dynamic_cast<LosePopup*>(BackManager::Instance().Handlers().front()), nullptr);
}

TEST_F(ScreensTest, AnOwnedItemShowsItsAmount) {
    Player().AddItemToProfile(ItemType::Time, 3);
    // The callback's bool tells the popup whether the item was really used. It says no here, so
    // the tap on use must leave the popup open.
    auto* offer = ShuffleMoreTimePopup::Show(Layer(), ItemType::Time, 0, [](bool) { return false; }, nullptr, false);
    EXPECT_TRUE(offer->groupAmount->ActiveSelf());
    EXPECT_FALSE(offer->groupPrice->ActiveSelf());
    EXPECT_EQ(offer->ItemAmountText->GetText(), "3");
    EXPECT_TRUE(offer->timeText->ActiveSelf());
    StepSeconds(0.4);
    TapNode(offer->useBtn->GetNode());
    EXPECT_FALSE(offer->IsClosing());  // not used: the popup stays
}

// ---- lose, retry, pause ----------------------------------------------------------------------

TEST_F(ScreensTest, ALostLevelIsRetriedThroughTheLevelStartPopup) {
    StartLevel(gameplaytest::LevelJson({{0, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 1, 0}}), 7);
    Player().GetProfile().level4WatchAdsTutorialDone = true;
    // Read before the loss and compared only after the retry has started: the whole way from
    // losing to playing again must cost one heart, not two.
    const int hearts = Player().GetCurrentHeart();
    gp().PlayEndGameLose();
    // The lose popup is looked up after one game step, and the 1.2 s that follow let its heart
    // image drain to empty.
    game().Step();
    auto* lose = dynamic_cast<LosePopup*>(BackManager::Instance().Handlers().front());
    ASSERT_NE(lose, nullptr);
    StepSeconds(1.2);
    EXPECT_NEAR(lose->heartImg->FillAmount(), 0.f, 1e-3);
    TapNode(lose->GetNode()->Find("PopupRect/RetryBtn"));
    StepSeconds(0.4);
    // The retry goes through an advert first; the level start popup is there only once that is
    // closed.
    ASSERT_TRUE(CloseAdvert());
    game().Step();
    auto* start = dynamic_cast<LevelStartPopup*>(BackManager::Instance().Handlers().front());
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->level, 7);
    StepSeconds(0.4);
    TapNode(start->playButton->GetNode());
    StepSeconds(0.4);
    EXPECT_EQ(Player().GetCurrentHeart(), hearts - 1);
    // The restarted level needs some time before it takes input. The limit of 20 s turns a level
    // that hangs into a failure and not an endless loop.
    ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::WaitingUserInput; }, 20));
    EXPECT_EQ(gp().score.Value(), 0);
}

TEST_F(ScreensTest, PauseTogglesStoreTheSettingsAndTheBackKeyResumes) {
    StartLevel(gameplaytest::LevelJson({{0, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 1, 0}}), 7);
    // Removes a stored value from earlier runs, so the sound toggle starts from its default.
    Settings::Instance().DeleteKey("Mute");
    Back();  // pauses the game
    EXPECT_EQ(gp().gameplayState(), GameplayState::Pause);
    auto* pause = dynamic_cast<PausePopup*>(BackManager::Instance().Handlers().front());
    ASSERT_NE(pause, nullptr);
    StepSeconds(0.4);
    // The toggle works the other way round from its name: off means the sound plays, and switching
    // it on stores Mute as 1.
    EXPECT_FALSE(pause->toggleSound->IsOn());
    EXPECT_TRUE(pause->toggleAutoZoom->IsOn());
    TapNode(pause->toggleSound->GetNode());
    // The fallback passed to GetInt is the opposite of the expected value, here and in the later
    // check for 0. A setting that was not written at all therefore fails.
    EXPECT_EQ(Settings::Instance().GetInt("Mute", 0), 1);
    TapNode(pause->toggleAutoZoom->GetNode());
    EXPECT_FALSE(AutoZoomConfig::AutoZoom());
    // The row's caption switches as well as the icon.
    Node* caption = pause->toggleSound->GetNode()->Parent()->Find("Caption");
    ASSERT_NE(caption, nullptr);
    TapNode(caption);
    EXPECT_EQ(Settings::Instance().GetInt("Mute", 1), 0);
    EXPECT_FALSE(pause->toggleSound->IsOn());
    TapNode(pause->toggleAutoZoom->GetNode()->Parent()->Find("Caption"));
    EXPECT_TRUE(AutoZoomConfig::AutoZoom());
    Back();
    // The resume runs before the exit animation.
    EXPECT_EQ(gp().gameplayState(), GameplayState::WaitingUserInput);
    EXPECT_TRUE(pause->IsClosing());
}

// ---- hearts and rewards ------------------------------------------------------------------------

TEST_F(ScreensTest, OutOfHeartsRefillsForNinetyGoldOrRefusesWithAToast) {
    Player().GetProfile().Heart = 0;
    // 80 gold is just short of the price of 90, so the first try is refused; later 100 gold pays
    // for it and leaves 10.
    Player().GetProfile().Gold = 80;
    int got = 0;
    auto* p = OutOfHeartPopup::Show(Layer(), [&] { ++got; }, nullptr);
    StepSeconds(0.4);
    // A result of 0 from this search means that the text begins with the phrase. The time after it
    // depends on the clock and is not compared.
    EXPECT_EQ(p->timeText->GetText().rfind("Next heart in\n", 0), 0u);
    EXPECT_EQ(p->buttonText->GetText(), "Refill 90<sprite name=GoldSprite>");
    // The one-time video question is on top: answer no first.
    StepSeconds(0.5);
    // The question opens a moment after the popup and covers it, so it has to be closed before the
    // refill button can take a tap.
    auto* question = dynamic_cast<MessageConfirmPopup*>(BackManager::Instance().Handlers().front());
    ASSERT_NE(question, nullptr);
    Back();
    StepSeconds(0.4);
    TapNode(p->refillBtn->GetNode());
    EXPECT_EQ(Toaster::Instance().CurrentText(), "Not enough gold!");
    EXPECT_FALSE(p->IsClosing());
    Player().GetProfile().Gold = 100;
    TapNode(p->refillBtn->GetNode());
    EXPECT_EQ(Player().GetCurrentGold(), 10);
    EXPECT_EQ(Player().GetCurrentHeart(), Player().GetMaxHeart());
    StepSeconds(0.4);
    EXPECT_EQ(got, 1);
    // 545 s is 9 minutes and 5 seconds.
    EXPECT_EQ(OutOfHeartPopup::NextHeartText(545), "Next heart in\n09:05");
}

// The refill is one purchase: it is on disk when the popup closes, and a save that fails
// takes it back and says so.
TEST_F(ScreensTest, TheRefillIsSavedAtOnceOrRefusedWhenItCannotBeSaved) {
    // Runs the same purchase twice, with a folder that can be written and one that cannot. Only
    // the folder differs, so the different outcomes come from the save.
    for (const bool canSave : {true, false}) {
        SCOPED_TRACE(canSave ? "saved" : "cannot save");
        const std::filesystem::path folder = canSave ? save_ : save_ / "gone" / "away";
        // The path is set before the reset, so that the new manager starts out with this folder.
        // The profile values must come after the reset, which would otherwise discard them.
        PlayerManager::SetPersistentDataPath(folder);
        PlayerManager::ResetInstance();
        Player().GetProfile().tutorialFreeHeartVideoAdsDone = true;
        Player().GetProfile().Heart = 0;
        // Gold for one refill and no more: a success ends at exactly 0, and a refusal must bring
        // back the full price.
        Player().GetProfile().Gold = Constant::REFILL_HEART_PRICE;
        int got = 0;
        auto* p = OutOfHeartPopup::Show(Layer(), [&] { ++got; }, nullptr);
        StepSeconds(0.4);
        TapNode(p->refillBtn->GetNode());
        StepSeconds(0.4);
        if (canSave) {
            EXPECT_EQ(got, 1);
            // A second manager reads the folder by itself, so the values come from disk and not
            // from the live instance. The profile is copied because that manager is gone at the
            // end of the statement.
            const Profile saved = PlayerManager(folder).GetProfile();
            EXPECT_EQ(saved.Heart, saved.MaxHeart);
            EXPECT_EQ(saved.Gold, 0);
        } else {
            EXPECT_EQ(got, 0);
            EXPECT_FALSE(p->IsClosing());
            EXPECT_EQ(Toaster::Instance().CurrentText(), PurchaseRefusalText(PurchaseRefusal::SaveFailed));
            // Both sides of the purchase are checked, since giving back the gold while keeping the
            // hearts, or the reverse, would be a half-finished refill.
            EXPECT_EQ(Player().GetCurrentHeart(), 0);
            EXPECT_EQ(Player().GetCurrentGold(), Constant::REFILL_HEART_PRICE);
            p->Close();
            StepSeconds(0.4);
        }
    }
    // The path belongs to the class and not to this test, so it is put back; otherwise later code
    // would go on with the folder that cannot be saved to.
    PlayerManager::SetPersistentDataPath(save_);
}

// The one-time lesson: "Yes" lights the video button and points at it; the queue goes with
// the popup. A second out-of-heart popup asks nothing.
TEST_F(ScreensTest, YesToTheFreeHeartQuestionLightsTheVideoButton) {
    Player().GetProfile().Heart = 0;
    auto* p = OutOfHeartPopup::Show(Layer(), nullptr, nullptr);
    // The question comes on its own after the popup has opened, so the test waits for it before
    // looking at the top handler.
    StepSeconds(0.9);
    auto* question = dynamic_cast<MessageConfirmPopup*>(BackManager::Instance().Handlers().front());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->MessageText->GetText(), "Do you want to watch a video to get a heart for FREE?");
    TapNode(question->yesBtn->GetNode());
    StepSeconds(0.6);
    ASSERT_NE(p->tutPresenter, nullptr);
    TutorialPresenter& o = *p->tutPresenter;
    ASSERT_TRUE(o.MessageShown());
    EXPECT_EQ(o.MessageText(), "Then touch here!");
    engine::Rect video{};
    ASSERT_TRUE(TutorialPresenter::ElementRect(p->watchVideoBtn->GetNode(), video));
    ASSERT_EQ(o.SpotlightCount(), 1u);
    EXPECT_TRUE(video.Contains(o.SpotlightRects()[0].Center()));
    Mahjong::Testing::ExpectFingerOnEdge(o, video, "video button");
    // The message does not hide the button it points at.
    EXPECT_GT(o.MessagePoint().y, video.y + video.h);
    // The lit button takes the touch: a video is asked for (none on this machine: a toast).
    EXPECT_EQ(game().HitTestScreenSpace({video.Center().x + engine::Screen::DesignWidth() / 2,
                                         video.Center().y + engine::Screen::DesignHeight() / 2}) != o.blocker,
              true);
    ASSERT_TRUE(p->tutManager->Registered());
    const std::size_t listening = MessageEventSystem::HandlerCount();
    Back();  // the back key still closes the popup under its lesson
    StepSeconds(0.6);
    EXPECT_EQ(MessageEventSystem::HandlerCount(), listening - 1);

    // The first popup used up the question, so this one opens without an overlay and with no
    // question on top.
    auto* again = OutOfHeartPopup::Show(Layer(), nullptr, nullptr);
    StepSeconds(0.9);
    EXPECT_EQ(again->tutPresenter, nullptr);
    EXPECT_EQ(dynamic_cast<MessageConfirmPopup*>(BackManager::Instance().Handlers().front()), nullptr);
}

TEST_F(ScreensTest, RewardsFanOutAndATouchClosesOnlyOnceAllAreShown) {
    ItemBundle rewards;
    rewards.Add(ItemType::Gold, 50);
    rewards.Add(ItemType::Bomb, 1);
    rewards.Add(ItemType::InfiniteHeart, 1);
    int closed = 0;
    auto* p = RewardEffectPopup::ShowRewardEffectPopup(Layer(), rewards, [&] { ++closed; });
    StepSeconds(0.3);
    ASSERT_EQ(p->rewardObjects.size(), 3u);
    // Called before all three rewards are out, so it must not close the popup; the closed count is
    // still 0 further down.
    p->ShowReward();  // too early: nothing
    StepSeconds(1.2);
    EXPECT_TRUE(p->canClose);
    EXPECT_EQ(p->text->GetText(), "Touch to continue");
    // Three rewards are spread evenly around upright: -30, 0 and 30 degrees, in the order in which
    // they were added.
    EXPECT_FLOAT_EQ(p->rewardObjects[0]->GetNode()->Rotation(), -30.f);
    EXPECT_FLOAT_EQ(p->rewardObjects[1]->GetNode()->Rotation(), 0.f);
    EXPECT_FLOAT_EQ(p->rewardObjects[2]->GetNode()->Rotation(), 30.f);
    EXPECT_EQ(p->rewardObjects[2]->amountText->GetText(), "1 days");
    EXPECT_TRUE(p->rewardObjects[2]->InfiniteIcon->ActiveSelf());
    EXPECT_EQ(closed, 0);
    // Only now, with canClose set, does a touch on the overlay close the popup, and the callback
    // follows after the exit.
    TapNode(p->PopupBackOverlay);
    StepSeconds(0.4);
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace screenstest

// ---- videos and the whole level -------------------------------------------------------------

namespace screenstest {
namespace {

// Puts a fake advert service in place for each test, so a video ends exactly when the test calls
// Finish. That makes it possible to check that nothing is given before the end.
class VideoTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The hook keeps the address of a member of this fixture, so it must not stay set longer
        // than the fixture lives.
        Mahjong::GameHooks::SetAds(&ads_);
    }
    void TearDown() override {
        // Cleared before the base class tears down, so nothing that runs there can still reach the
        // fake adverts.
        Mahjong::GameHooks::SetAds(nullptr);
        ScreensTest::TearDown();
    }
    FakeAds ads_;
};

TEST_F(VideoTest, AWatchedVideoGivesOneHeartButNeverAboveTheMaximum) {
    Player().GetProfile().tutorialFreeHeartVideoAdsDone = true;
    // One start below the maximum and one at it: 4 rises to 5, while 5 stays as it is when the
    // maximum is 5. The callback comes in both cases, even if no heart was added.
    for (int start : {4, 5}) {
        Player().GetProfile().Heart = start;
        int got = 0;
        auto* p = OutOfHeartPopup::Show(Layer(), [&] { ++got; }, nullptr);
        StepSeconds(0.4);
        TapNode(p->watchVideoBtn->GetNode());
        EXPECT_EQ(Player().GetCurrentHeart(), start);  // nothing before the video ends
        ads_.Finish();
        EXPECT_EQ(Player().GetCurrentHeart(), std::min(start + 1, Player().GetMaxHeart()));
        StepSeconds(0.4);
        EXPECT_EQ(got, 1);
    }
}

TEST_F(VideoTest, TheVideoGiftBoxTakesTheNextTier) {
    Player().SetCurrentPlayingLevel(10);
    auto* p = WinPopup::Show(Layer(), 100, 100, nullptr);
    StepSeconds(0.5);
    Node* popup = p->GetNode();
    TapNode(winscreen::Box(popup, 0));
    // Past the 3.2 s that the opened box needs to give way to the video box.
    StepSeconds(3.5);
    ASSERT_TRUE(p->adsBtn->GetNode()->ActiveSelf());
    Node* video = winscreen::VideoBox(popup);
    ASSERT_NE(video, nullptr);
    const int gold = Player().GetCurrentGold();
    // The tap only starts the video. Gold and gifts are checked before and after Finish, so a
    // reward given at the tap would be noticed.
    TapNode(p->adsBtn->GetNode());
    EXPECT_FALSE(winscreen::ShowsGifts(video)) << "not before the video ends";
    EXPECT_EQ(Player().GetCurrentGold(), gold);
    ads_.Finish();
    StepSeconds(0.6);
    EXPECT_TRUE(winscreen::ShowsGifts(video));
    EXPECT_GT(Player().GetCurrentGold(), gold);
    EXPECT_FALSE(p->adsBtn->GetNode()->ActiveSelf());
    TapNode(p->NextBtn->GetNode());
    // The fake counts requests, and one must have been made by the tap itself, as no time has been
    // stepped since.
    EXPECT_EQ(ads_.interstitials, 1);
}

TEST_F(VideoTest, AHighlightBoosterForAVideoIsOwnedAndSelected) {
    Player().GetProfile().level4WatchAdsTutorialDone = true;
    Gameplay::Data::LevelData data;
    data.gameConditions.Set(Gameplay::GameCondition::normal, 10);
    auto* p = LevelStartPopup::Show(Layer(), data, 9, nullptr, nullptr);
    StepSeconds(0.5);
    // Taps the node directly, because the box opens without any wait and TapSlot's extra time is
    // not needed.
    TapNode(p->buttons[3]->GetNode());  // none owned: the buy-or-watch box opens
    ASSERT_TRUE(p->adsBox->GetNode()->ActiveSelf());
    EXPECT_FALSE(p->isCheckedArr[3]);
    TapNode(p->adsBox->WatchAdsButton->GetNode());
    EXPECT_EQ(Player().GetCurrentItemAmount(ItemType::Light), 0);
    ads_.Finish();
    // The highlight is added to the inventory and selected in one go. It still counts as owned,
    // since it would be taken only at play.
    EXPECT_EQ(Player().GetCurrentItemAmount(ItemType::Light), 1);
    EXPECT_TRUE(p->isCheckedArr[3]);
    EXPECT_FALSE(p->adsBox->GetNode()->ActiveSelf());
}

// Plays a whole level from the first tile to leaving it, to show that the board, the player's
// records, the win popup and the exit fit together. The tests above look at these popups one at a
// time.
TEST_F(ScreensTest, AWonLevelOpensTheWinPopupAndNextLeavesTheLevel) {
    // Refers to the fixture's own list, so levels left later on show up here without asking again.
    const std::vector<Mahjong::Gameplay::LevelSummary>& left = exits_.left;
    Player().SetCurrentPlayingLevel(7);
    StartLevel(gameplaytest::LevelJson({{0, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 1, 0}}), 7);
    // The level has a single pair of tiles, so matching it clears the board and wins.
    const auto pair = FreePair();
    TapTile(pair.first);
    TapTile(pair.second);
    // The handler list is tested for being empty before its front is read, as no popup is open
    // while the win plays out.
    ASSERT_TRUE(StepUntil([] { return !Mahjong::BackManager::Instance().Handlers().empty() &&
                                      dynamic_cast<WinPopup*>(Mahjong::BackManager::Instance().Handlers().front()); },
                          15));
    auto* win = dynamic_cast<WinPopup*>(Mahjong::BackManager::Instance().Handlers().front());
    StepSeconds(0.1);
    // The popup and the gameplay code each work out the stars, and the player's record holds a
    // third copy; all three must agree.
    EXPECT_EQ(win->Stars(), GamePlay::CalculateStars(gp().score.Value(), gp().maxScore()));
    EXPECT_EQ(Player().GetLevelStars(7), win->Stars());
    StepSeconds(0.5);
    // A box has to be opened first, since Next takes no tap until then. It is unlocked at once, so
    // no time is stepped in between.
    TapNode(winscreen::Box(win->GetNode(), 0));
    TapNode(win->NextBtn->GetNode());
    StepSeconds(0.5);
    EXPECT_TRUE(left.empty()) << "the interstitial over the level is still open";
    ASSERT_TRUE(CloseAdvert());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].result, Mahjong::Gameplay::LevelResult::Win);
}

}  // namespace
}  // namespace screenstest
