// The home screen's daily features through touches: the daily reward popup on the first
// entry of a day (collected by a tap, doubled by a video, not again the same day, back the
// next day), the spin row, the challenge rows and the shop page's packs.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "HomeFixture.h"
#include "player/Constant.h"
#include "player/DailyChallenge.h"
#include "screens/DailyRewardPopup.h"
#include "screens/MessageConfirmPopup.h"
#include "screens/RewardEffectPopup.h"
#include "screens/ShopController.h"
#include "screens/SpinningWheelPopup.h"
#include "screens/Toaster.h"
#include "board_view/ResourcesController.h"
#include "services/MessageEventSystem.h"
#include "utils/Log.h"

using namespace engine;
using namespace engine::ui;
using namespace Mahjong;
using namespace Mahjong::Screens;

namespace screenstest {
namespace {

// Plays the home screen's daily features by touch, from the popup or row tapped to the profile
// written to disk. A test sets the player's records and the fake clock first, then enters the home
// screen, because the entry is what decides whether the reward is due and how the rows and packs
// look. After a claim or purchase it usually checks the gold, the popup on top and then the
// records read again after a restart. The later fixtures add to this one: one opens a chosen page
// with the reward out of the way, and the last sets up a wallet for the shop.
class HomeDailyTest : public HomeTest {
protected:
    void SetUp() override {
        // The base goes first, and the fake adverts are hooked in afterwards. TearDown undoes this
        // in reverse, clearing the hook while the member it points to is still alive.
        HomeTest::SetUp();
        Mahjong::GameHooks::SetAds(&ads_);
    }
    void TearDown() override {
        Mahjong::GameHooks::SetAds(nullptr);
        HomeTest::TearDown();
    }
    // The home screen after its entry: the map settled and the daily check made.
    void Enter() {
        Open(SceneId::LevelSelect);
        // A failed assert in a helper ends the helper and not the test, so the tests still check
        // for themselves that the popup they need is there.
        ASSERT_TRUE(StepUntil([&] { return !Home()->PassLevelAnimationRunning(); }, 5));
        StepSeconds(0.5);
    }
    // The records as the next start of the game reads them from the disk.
    void Restart() {
        // Dropping the instance loses whatever was held only in memory, so what the tests see
        // afterwards was really saved. They ask for the profile anew after it and do not use an
        // older reference.
        PlayerManager::ResetInstance();
        Player().Init();
    }
    // Counted from zero: Day(2) is the bundle of day 3.
    const ItemBundle& Day(int i) { return DataManager::Instance().DailyRewards.rewardsList[std::size_t(i)]; }
    FakeAds ads_;
    // A fixed morning, so the day count does not depend on when the tests run. Tests move it with
    // Advance, relative to where it stands, or Set.
    ScopedFakeClock clock_{DateTime::FromCivil(2026, 6, 1, 10)};
};

// ---- The daily reward.

TEST_F(HomeDailyTest, TheFirstEntryOfADayOffersTheRewardAndATapOnCollectGrantsAndSavesIt) {
    Progress(0, 3);
    // Read before the entry, so that gold given merely for opening the screen would show up as
    // well.
    const std::int32_t gold = Player().GetCurrentGold();
    Enter();
    DailyRewardPopup* popup = Home()->OpenDailyReward();
    ASSERT_NE(popup, nullptr) << "the reward is due on the first entry";
    EXPECT_EQ(TopHandler<DailyRewardPopup>(), popup) << "it takes the back key";
    EXPECT_EQ(popup->DaysText[0]->GetText(), "Today");

    TapNode(popup->collectBtn->GetNode());
    // Time for the daily popup to close and the reward popup to take its place on top.
    StepSeconds(0.6);
    EXPECT_EQ(Home()->OpenDailyReward(), nullptr);
    const std::int32_t day1 = Day(0).Get(ItemType::Gold);
    // With a zero amount the gold check below would pass even if nothing were granted.
    ASSERT_GT(day1, 0);
    EXPECT_EQ(Player().GetCurrentGold(), gold + day1);
    auto* shown = TopHandler<RewardEffectPopup>();
    ASSERT_NE(shown, nullptr) << "the reward popup shows what was collected";
    EXPECT_EQ(shown->rewardsList, Day(0));
    EXPECT_EQ(Home()->goldBar->text->GetText(), std::to_string(gold + day1)) << "the gold bar follows";

    // The test saves nothing itself, so the gold found after this can only come from the save made
    // by the claim.
    Restart();
    EXPECT_EQ(Player().GetCurrentGold(), gold + day1) << "saved at the claim";
    EXPECT_TRUE(Player().GetProfile().claimedRewardArray[0]);
    EXPECT_FALSE(Player().CheckShowDailyReward());
}

TEST_F(HomeDailyTest, TheVideoButtonDoublesTheDaysBundleThroughTheAdverts) {
    Progress(0, 3);
    Profile& p = Player().GetProfile();
    // 30 May is day 1, so 1 June has index 2, and the two days before it are marked claimed.
    p.dailyRewardStartDay = DateTime::FromCivil(2026, 5, 30);  // day 3 today
    p.claimedRewardArray = {true, true, false, false, false, false, false};
    const std::int32_t gold = Player().GetCurrentGold();
    const std::int32_t shuffles = Player().GetCurrentItemAmount(ItemType::Shuffle);
    Enter();
    DailyRewardPopup* popup = Home()->OpenDailyReward();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->DaysText[2]->GetText(), "Today");
    TapNode(popup->videoBtn->GetNode());
    EXPECT_EQ(ads_.asked, 1);
    EXPECT_EQ(Player().GetCurrentGold(), gold) << "nothing before the video ends";
    // The popup stays open while the video plays. It goes once the reward has been granted.
    EXPECT_NE(Home()->OpenDailyReward(), nullptr);
    ads_.Finish();
    StepSeconds(0.6);
    EXPECT_EQ(Player().GetCurrentGold(), gold + 2 * Day(2).Get(ItemType::Gold));
    EXPECT_EQ(Player().GetCurrentItemAmount(ItemType::Shuffle), shuffles + 2 * Day(2).Get(ItemType::Shuffle));
    // Doubling has to work on a copy. Done in place it would leave 2 shuffles here, and the
    // expected amounts, read from the same list, would have grown with it.
    EXPECT_EQ(Day(2).Get(ItemType::Shuffle), 1) << "the data file's bundle itself is unchanged";
    Restart();
    EXPECT_EQ(Player().GetCurrentGold(), gold + 2 * Day(2).Get(ItemType::Gold));
}

TEST_F(HomeDailyTest, TheRewardComesOncePerDayAndBackTheNextDay) {
    Progress(0, 3);
    Enter();
    ASSERT_NE(Home()->OpenDailyReward(), nullptr);
    TapNode(Home()->OpenDailyReward()->collectBtn->GetNode());
    // The reward popup does not close at once, so the test waits before touching an empty part of
    // the screen.
    StepSeconds(2.5);
    if (auto* shown = TopHandler<RewardEffectPopup>()) {
        TapCanvas({0, -600});
        StepSeconds(0.6);
        (void)shown;
    }
    const std::int32_t gold = Player().GetCurrentGold();
    // Later the same day, after a restart, and with the clock set back an hour or a day.
    for (TimeSpan by : {TimeSpan::FromHours(5), TimeSpan::FromHours(-6), TimeSpan::FromDays(-1)}) {
        // Advance adds up from round to round: claimed at 10:00, the rounds run at 15:00, then
        // 09:00, then 09:00 on the day before. None of them may offer the reward again or change
        // the gold.
        clock_->Advance(by);
        Restart();
        Enter();
        EXPECT_EQ(Home()->OpenDailyReward(), nullptr) << by.TotalSeconds();
        EXPECT_EQ(Player().GetCurrentGold(), gold);
    }
    // Set, not Advance, because the loop left the clock on 31 May. Only about 14 hours have passed
    // since the claim, so the next reward goes by the calendar date and not by a full 24 hours.
    clock_->Set(DateTime::FromCivil(2026, 6, 2, 0, 5));  // just after midnight
    Restart();
    Enter();
    DailyRewardPopup* popup = Home()->OpenDailyReward();
    ASSERT_NE(popup, nullptr) << "the next day";
    EXPECT_EQ(popup->DaysText[1]->GetText(), "Today");
    EXPECT_EQ(popup->daysImages[0]->GetSprite(), popup->claimSprite);
    TapNode(popup->collectBtn->GetNode());
    StepSeconds(0.6);
    EXPECT_EQ(Player().GetCurrentGold(), gold + Day(1).Get(ItemType::Gold));
}

// The popup opened at 23:59:48 on day 3 shows day 3's gold; Collect tapped at 00:00:05
// gives that, and the streak goes on: day 4 is offered on the next entry.
TEST_F(HomeDailyTest, CollectTappedAfterMidnightGivesTheDayThePopupShowed) {
    Progress(0, 3);
    Profile& p = Player().GetProfile();
    // Day 1 is 1 June, so 3 June is day 3, with the first two claimed.
    p.dailyRewardStartDay = DateTime::FromCivil(2026, 6, 1);
    p.claimedRewardArray = {true, true, false, false, false, false, false};
    clock_->Set(DateTime::FromCivil(2026, 6, 3, 23, 59, 48));
    const std::int32_t gold = Player().GetCurrentGold();
    Enter();
    DailyRewardPopup* popup = Home()->OpenDailyReward();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->DaysText[2]->GetText(), "Today");
    const std::int32_t day3 = Day(2).Get(ItemType::Gold);
    // If days 1 and 3 paid the same gold, the test could not tell the right reward from a streak
    // started over.
    ASSERT_NE(day3, Day(0).Get(ItemType::Gold));
    EXPECT_EQ(popup->ButtonCollectText->GetText(), std::to_string(day3));

    // The date moves to day 4 between showing and tapping, with day 3 still unclaimed. A claim
    // that worked out the day afresh could take the streak as broken and pay day 1.
    clock_->Set(DateTime::FromCivil(2026, 6, 4, 0, 0, 5));
    TapNode(popup->collectBtn->GetNode());
    StepSeconds(0.6);
    EXPECT_EQ(Player().GetCurrentGold(), gold + day3) << "the reward shown, not day 1's";
    auto* shown = TopHandler<RewardEffectPopup>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->rewardsList, Day(2));

    Restart();
    EXPECT_EQ(Player().GetCurrentGold(), gold + day3) << "saved at the claim";
    // The start day is what the day number is counted from, so it must stay at 1 June for the next
    // entry to come out as day 4.
    EXPECT_EQ(Player().GetProfile().dailyRewardStartDay, DateTime::FromCivil(2026, 6, 1)) << "the streak goes on";
    Enter();
    DailyRewardPopup* next = Home()->OpenDailyReward();
    ASSERT_NE(next, nullptr) << "day 4 is offered";
    EXPECT_EQ(next->DaysText[3]->GetText(), "Today");
    TapNode(next->collectBtn->GetNode());
    StepSeconds(0.6);
    EXPECT_EQ(Player().GetCurrentGold(), gold + day3 + Day(3).Get(ItemType::Gold));
}

// The collect button takes a tap at both phone shapes, one frame after the popup appears
// (a player who taps at once is not lost in the popup's entrance).
TEST_F(HomeDailyTest, TheCollectButtonTakesATapAtOnceOnEveryPhoneShape) {
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // Each round starts a new game and player at its own size, so the reward is due again. The
        // screens are then registered with a flow made for the round.
        RestartAsNewPlayerAt(w, h);
        SceneFlow flow;
        RegisterScreens(flow);
        Progress(0, 3);
        SceneFlow::Instance().Go(SceneId::LevelSelect, SceneChange::CurtainSkipClose);
        // Stops at the first frame that has the popup, where Enter would wait for the map to
        // settle. Home() is tested first because it is null until the scene is there.
        ASSERT_TRUE(StepUntil([&] { return Home() && Home()->OpenDailyReward(); }, 5));
        game().Step();
        const std::int32_t gold = Player().GetCurrentGold();
        TapNode(Home()->OpenDailyReward()->collectBtn->GetNode());
        // Checked right after the tap, with no wait added: the grant belongs to the tap and not to
        // the end of an animation.
        EXPECT_EQ(Player().GetCurrentGold(), gold + Day(0).Get(ItemType::Gold));
        EXPECT_TRUE(Player().GetProfile().claimedRewardArray[0]);
    }
}

// ---- The challenges page: the spin row and the challenge rows.

class HomePagesTest : public HomeDailyTest {
protected:
    // The home screen with today's reward already collected, on the given page.
    void EnterOnPage(int unlocked, int page) {
        Progress(0, unlocked);
        // Marked before the entry, or the daily popup would open over the tabs and take the tap on
        // the page.
        RewardCollectedToday();
        Enter();
        TapNode(Home()->tabs[std::size_t(page)]->GetNode());
        StepSeconds(1.0);
        // Page 0 is the shop and page 2 the challenges, and the tests on them read rows that must
        // be on screen to take a tap.
        ASSERT_EQ(Home()->scrollSnapRect->CurrentPage(), page);
    }
    // Everything the player holds, gold and hearts included, by kind.
    static std::map<ItemType, std::int32_t> Holdings() {
        std::map<ItemType, std::int32_t> h;
        // Kinds are walked by number up to Bee, so one placed after it would not be compared.
        for (int t = 0; t <= static_cast<int>(ItemType::Bee); ++t)
            h[ItemType(t)] = Player().GetCurrentItemAmount(ItemType(t));
        // Gold is read through its own getter, which replaces whatever the loop put there.
        h[ItemType::Gold] = Player().GetCurrentGold();
        return h;
    }
    // The reward popup on top, closed by a touch once it lets itself be closed.
    void CloseRewardPopup() {
        ASSERT_NE(TopHandler<RewardEffectPopup>(), nullptr);
        // The popup ignores touches at first, so an earlier tap would leave it open and fail the
        // check below.
        StepSeconds(2.5);
        TapCanvas({0, -600});
        StepSeconds(0.6);
        ASSERT_EQ(TopHandler<RewardEffectPopup>(), nullptr);
    }
    const std::string& Toast() { return Toaster::Instance().CurrentText(); }
};

TEST_F(HomePagesTest, TheSpinRowAnswersWithAToastUntilAStarIsCollected) {
    EnterOnPage(8, 2);
    ChallengeItem* spin = Home()->challengeGroup->spinItem;
    ASSERT_TRUE(spin->GetNode()->ActiveInHierarchy());
    TapNode(spin->claimButton->GetNode());
    StepSeconds(0.2);
    EXPECT_EQ(Toast(), "Collect one star each day \nto get free spin!");
    EXPECT_EQ(TopHandler<SpinningWheelPopup>(), nullptr);
    // A refused tap must not use up the day's spin.
    EXPECT_FALSE(Player().GetProfile().claimSpin);
}

TEST_F(HomePagesTest, AnUnlockedSpinTurnsTheWheelOnceAndGrantsAndSavesItsPrize) {
    Profile& p = Player().GetProfile();
    // The unlock counts for one day, so the spin's date is set to the fake clock's today together
    // with the flag.
    p.lastTimeSpin = Clock::Now().Date();
    p.unlockSpin = true;  // a level's best stars improved today
    EnterOnPage(8, 2);
    ChallengeGroup* g = Home()->challengeGroup;
    EXPECT_TRUE(g->notificationGroup->ActiveSelf()) << "the badge counts the pending spin";
    // Records each message by name, so the test can tell when the spin is announced as closed and
    // not only that it was.
    struct Listener : MessageEventSystem::IMessageEventHandler {
        std::vector<std::string> heard;
        void handle(const std::string& name) override { heard.push_back(name); }
    } listener;
    MessageEventSystem::Register(&listener);

    TapNode(g->spinItem->claimButton->GetNode());
    StepSeconds(0.6);
    auto* wheel = TopHandler<SpinningWheelPopup>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(Player().GetProfile().claimSpin) << "used as soon as the wheel opens";
    EXPECT_FALSE(g->notificationGroup->ActiveSelf());
    // Taken with the wheel open but not yet turned, so the opening itself is not counted as part
    // of the prize.
    const auto before = Holdings();
    TapNode(wheel->buttonSpin->GetNode());
    EXPECT_FALSE(wheel->buttonSpin->Interactable());
    // Waits by the wheel's own duration, so the test still holds if that changes.
    StepSeconds(wheel->spinWheel->duration + 0.5);
    auto* shown = TopHandler<RewardEffectPopup>();
    ASSERT_NE(shown, nullptr) << "the prize is shown";
    ASSERT_EQ(shown->rewardsList.Count(), 1u);
    // The sector is drawn by the game, so the expected prize is read from the popup and then
    // compared with what the player gained.
    const auto [type, n] = shown->rewardsList.Entries().front();
    auto after = Holdings();
    EXPECT_EQ(after[type], before.at(type) + n);
    // The prize's kind is put back to its old amount and the whole map compared. With 100 gold and
    // a prize of 40, after holds 140, is set to 100, and any difference left is something granted
    // by mistake.
    after[type] = before.at(type);
    EXPECT_EQ(after, before) << "nothing but the prize";
    // The close message must wait for the reward popup: it is not heard while the prize is shown,
    // and is heard once that popup has been closed.
    EXPECT_TRUE(std::find(listener.heard.begin(), listener.heard.end(), "onSpinClose") == listener.heard.end());
    CloseRewardPopup();
    // The event system was given a pointer to a local object, so it must be taken out before the
    // test returns.
    MessageEventSystem::UnRegister(&listener);
    EXPECT_NE(std::find(listener.heard.begin(), listener.heard.end(), "onSpinClose"), listener.heard.end());

    // Once a day: the row now says to come back.
    TapNode(g->spinItem->claimButton->GetNode());
    StepSeconds(0.2);
    EXPECT_EQ(Toast(), "Come back tomorrow \nfor more spins!");
    EXPECT_EQ(TopHandler<SpinningWheelPopup>(), nullptr);
    const auto held = Holdings();
    Restart();
    EXPECT_TRUE(Player().GetProfile().claimSpin);
    EXPECT_EQ(Holdings(), held) << "the prize was saved";
    EXPECT_FALSE(Player().checkCanSpin());
}

// The game killed 3 s into the wheel's turn: the spin is used, and the next start grants
// the prize the wheel was turning to, once.
TEST_F(HomePagesTest, ASpinKilledMidTurnIsGrantedOnceAtTheNextStart) {
    Profile& p = Player().GetProfile();
    p.lastTimeSpin = Clock::Now().Date();
    p.unlockSpin = true;
    EnterOnPage(8, 2);
    const auto before = Holdings();
    TapNode(Home()->challengeGroup->spinItem->claimButton->GetNode());
    StepSeconds(0.6);
    auto* wheel = TopHandler<SpinningWheelPopup>();
    ASSERT_NE(wheel, nullptr);
    TapNode(wheel->buttonSpin->GetNode());
    // Well short of the wheel's end, which the next assert confirms, so the prize is drawn but not
    // yet granted.
    StepSeconds(3.0);
    ASSERT_TRUE(wheel->spinWheel->IsSpinning());
    // The drawn sector is already on record while the wheel turns, and it is turned into its prize
    // here because the reset below drops this instance.
    const ItemBundle turningTo = DailySpin::PrizeAt(Player().PendingSpinPosition());
    // The first entry is read further down, so the bundle must hold one.
    ASSERT_FALSE(turningTo.Empty());
    EXPECT_EQ(Holdings(), before) << "nothing before the wheel stops";

    // Killed: what the next start reads is the save folder.
    PlayerManager::ResetInstance();
    // There is no call to Init here: the first use of the new instance, inside Holdings, must
    // already find the pending prize granted.
    auto after = Holdings();
    const auto [type, n] = turningTo.Entries().front();
    EXPECT_EQ(after[type], before.at(type) + n);
    after[type] = before.at(type);
    EXPECT_EQ(after, before) << "nothing but the prize";
    EXPECT_TRUE(Player().GetProfile().claimSpin);
    // -1 means that no spin is pending. The grant has to clear and save it, otherwise the second
    // reset below would pay again.
    EXPECT_EQ(Player().PendingSpinPosition(), -1);
    const auto granted = Holdings();
    PlayerManager::ResetInstance();
    EXPECT_EQ(Holdings(), granted) << "never twice";
}

TEST_F(HomePagesTest, AClaimableChallengeRowClaimedByATapGrantsOnce) {
    // The levels are opened before the challenges are asked for, so the list is made for a player
    // who has the feature.
    Progress(0, 14);
    auto list = Player().GetCurrentChallenges();
    ASSERT_EQ(list.size(), 3u);
    // Adding the full target at once finishes the first challenge, and the second row below must
    // still be without its button.
    Player().fulfillingChallenge(list[0].challengeType, list[0].target);  // played today
    EnterOnPage(14, 2);
    ChallengeGroup* g = Home()->challengeGroup;
    ChallengeItem* row = g->challengesItems[0];
    ASSERT_TRUE(row->claimButton->GetNode()->ActiveInHierarchy());
    ASSERT_TRUE(g->notificationGroup->ActiveSelf());
    EXPECT_FALSE(g->challengesItems[1]->claimButton->GetNode()->ActiveInHierarchy()) << "not finished";
    const auto before = Holdings();
    TapNode(row->claimButton->GetNode());
    StepSeconds(0.3);
    auto* shown = TopHandler<RewardEffectPopup>();
    ASSERT_NE(shown, nullptr);
    // The first row has the first tier's reward, and that tier sets how many different kinds it
    // holds.
    EXPECT_EQ(shown->rewardsList.Count(), std::size_t(DailyChallenge::maxRewardPerTier[0]));
    auto expected = before;
    // The reward is drawn, so the expected holdings are built from what the popup shows. Comparing
    // the whole map also catches a kind granted without being shown.
    for (const auto& [type, n] : shown->rewardsList) expected[type] += n;
    EXPECT_EQ(Holdings(), expected) << "exactly the reward shown";
    EXPECT_TRUE((*Player().GetProfile().currentChallenges)[0].claimed);
    EXPECT_FALSE(g->notificationGroup->ActiveSelf());
    CloseRewardPopup();
    // The claimed row has gone; a touch where its button was grants nothing more.
    EXPECT_FALSE(row->GetNode()->ActiveInHierarchy());
    // The hidden button's node still has a place on the screen, so a touch there tests that the
    // row left nothing behind that can be pressed.
    TapNode(row->claimButton->GetNode());
    StepSeconds(0.3);
    EXPECT_EQ(Holdings(), expected);
    Restart();
    EXPECT_TRUE((*Player().GetProfile().currentChallenges)[0].claimed) << "saved at the claim";
    EXPECT_EQ(Holdings(), expected);
    // Asks the player manager directly, past the screen. A claimed challenge returns an empty
    // bundle.
    EXPECT_TRUE(Player().ClaimChallengeReward(0).Empty()) << "never twice, even after a restart";
}

// ---- The shop page.

class HomeShopTest : public HomePagesTest {
protected:
    // Gold and hearts of the default cap, the next heart half an hour away, no unlimited time.
    void Wallet(std::int32_t gold, std::int32_t hearts) {
        // Sets each field the packs touch, so a round does not inherit a raised cap or unlimited
        // time from the one before. It has to run before the page is entered, since the packs are
        // drawn from these values.
        Profile& p = Player().GetProfile();
        p.Gold = gold;
        p.Heart = hearts;
        p.MaxHeart = Constant::DEFAULT_MAX_HEART;
        // The heart timer starts now, so no heart grows back during a test unless it moves the
        // clock.
        p._lifeChangeTimeStamp = Clock::UtcNow();
        p.InfiniteHeartEndTime = DateTime{};
    }
    ShopHeartItemButton* Pack(const std::string& name) {
        // Looks in the home screen open now. Each entry may bring new buttons, so the tests fetch
        // the pack again after entering.
        for (auto* b : Home()->shop->buttons)
            if (b->_itemsPack.Name == name) return b;
        ADD_FAILURE() << name;
        return nullptr;
    }
};

TEST_F(HomeShopTest, APackBoughtWithEnoughGoldChangesHeartsOrCapOrUnlimitedTimeAndIsSaved) {
    // One row for each kind of effect: hearts added, hearts filled, the cap raised, and time
    // without limit, which leaves the count alone and asks first.
    const struct {
        const char* name;
        std::int32_t hearts;  // before
        std::int32_t heartsAfter, maxAfter;
        bool unlimited;  // asks first
    } cases[] = {
        {"+3 Hearts", 1, 4, 5, false},
        {"Refill", 2, 5, 5, false},
        {"Max Heart", 2, 6, 6, false},
        {"1 Day", 2, 2, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Wallet(5000, c.hearts);
        EnterOnPage(8, 0);
        ShopHeartItemButton* pack = Pack(c.name);
        ASSERT_NE(pack, nullptr);
        const std::int32_t price = pack->_itemsPack.Price;
        // Started before the tap, so that it holds anything logged while the question with the
        // coin in its text is built and drawn.
        LogCapture log;
        TapNode(pack->button->GetNode());
        StepSeconds(0.5);
        if (c.unlimited) {
            auto* ask = TopHandler<MessageConfirmPopup>();
            ASSERT_NE(ask, nullptr);
            EXPECT_EQ(ask->TitleText->GetText(), "Unlimited Hearts");
            EXPECT_FALSE(log.Contains("not found")) << "the price's coin is drawn: " << log.Text();
            EXPECT_EQ(Player().GetCurrentGold(), 5000) << "nothing before yes";
            TapNode(ask->yesBtn->GetNode());
            StepSeconds(0.5);
            EXPECT_EQ(Player().GetRemainTimeInfiniteHeart(), TimeSpan::FromDays(1));
        }
        auto* shown = TopHandler<RewardEffectPopup>();
        ASSERT_NE(shown, nullptr) << "the reward popup after the purchase";
        // The popup shows the pack's contents, not the change in hearts, so the two are checked
        // apart.
        EXPECT_EQ(shown->rewardsList, pack->_itemsPack.Contents);
        EXPECT_EQ(Player().GetCurrentGold(), 5000 - price);
        EXPECT_EQ(Home()->goldBar->text->GetText(), std::to_string(5000 - price));
        EXPECT_EQ(Player().GetCurrentHeart(), c.heartsAfter);
        EXPECT_EQ(Player().GetMaxHeart(), c.maxAfter);
        // Worked out from the player after the purchase: 4 of 5 hearts leaves the refill open,
        // while 5 of 5, 6 of 6 and unlimited time each cover it.
        const bool covered = Player().isFullHeart() || Player().IsInInfiniteHeartTime();
        EXPECT_EQ(Pack("Refill")->IsDisabled(), covered) << "the page refreshed";
        Restart();
        EXPECT_EQ(Player().GetCurrentGold(), 5000 - price) << "saved";
        EXPECT_EQ(Player().GetMaxHeart(), c.maxAfter);
        EXPECT_EQ(Player().IsInInfiniteHeartTime(), c.unlimited);
        if (!c.unlimited) {
            EXPECT_EQ(Player().GetCurrentHeart(), c.heartsAfter);
        }
    }
}

TEST_F(HomeShopTest, WithoutGoldThePackIsRefusedWithAToastAndNothingChanges) {
    Wallet(100, 1);
    EnterOnPage(8, 0);
    // A copy made after the entry. Comparing whole profiles also catches a heart, a cap or an end
    // time changed by a refused purchase.
    const Profile before = Player().GetProfile();
    for (const char* name : {"Refill", "1 Day"}) {
        SCOPED_TRACE(name);
        TapNode(Pack(name)->button->GetNode());
        StepSeconds(0.5);
        // The unlimited pack may ask before it looks at the gold. Saying yes brings it to the same
        // refusal as the refill.
        if (auto* ask = TopHandler<MessageConfirmPopup>()) {
            TapNode(ask->yesBtn->GetNode());
            StepSeconds(0.5);
        }
        EXPECT_EQ(Toast(), "Not enough gold!");
        EXPECT_EQ(TopHandler<RewardEffectPopup>(), nullptr);
        EXPECT_EQ(Player().GetProfile(), before);
    }
}

// The shop opened at 4 of 5 hearts, 15 s before the next heart: the countdown fills the
// hearts while the page is open, and a tap on "+1 Heart" then takes no gold.
TEST_F(HomeShopTest, HeartsFilledByTheCountdownWhileTheShopIsOpenAreNotSold) {
    Wallet(5000, 4);
    // Half an hour back and 15 s forward puts the last change 29 min 45 s ago, leaving 15 s of the
    // 30 minutes a heart takes.
    Player().GetProfile()._lifeChangeTimeStamp =
        Clock::UtcNow() - TimeSpan::FromMinutes(30) + TimeSpan::FromSeconds(15);
    EnterOnPage(8, 0);
    ASSERT_EQ(Player().GetCurrentHeart(), 4);
    // 16 s more makes 30 min 1 s, just past one heart, so the count goes from 4 to exactly 5.
    clock_->Advance(TimeSpan::FromSeconds(16));
    Player().GetHeartSystem().UpdateHeartEverySecond();  // the routine's pass of that second
    StepSeconds(0.5);
    ASSERT_EQ(Player().GetCurrentHeart(), 5) << "the countdown ran out with the shop open";
    // The page was drawn at 4 hearts, when these packs were on sale. The tap has to answer for the
    // hearts as they are now.
    for (const char* name : {"+1 Heart", "+3 Hearts", "Refill"}) {
        SCOPED_TRACE(name);
        TapNode(Pack(name)->button->GetNode());
        StepSeconds(0.5);
        EXPECT_EQ(Toast(), "Your hearts are full!");
        EXPECT_EQ(TopHandler<RewardEffectPopup>(), nullptr) << "nothing was bought";
        EXPECT_EQ(Player().GetCurrentGold(), 5000);
        EXPECT_EQ(Player().GetCurrentHeart(), 5);
    }
    Restart();
    // Read back from the disk too, so a charge that was saved but not shown would be found.
    EXPECT_EQ(Player().GetCurrentGold(), 5000);
}

TEST_F(HomeShopTest, TheRefillPacksAreCoveredWhileHeartsAreFullOrUnlimited) {
    const struct {
        std::int32_t hearts;
        bool unlimited;
        bool covered;
    } cases[] = {{5, false, true}, {1, true, true}, {4, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hearts) + (c.unlimited ? " unlimited" : ""));
        Wallet(5000, c.hearts);
        // After Wallet, which clears the end time, and before the entry, so that the packs are
        // drawn with it running.
        if (c.unlimited) Player().GetProfile().ActivateInfiniteHeart(TimeSpan::FromHours(2));
        EnterOnPage(8, 0);
        for (const char* name : {"Free Heart", "+1 Heart", "+3 Hearts", "Refill"}) {
            EXPECT_EQ(Pack(name)->IsDisabled(), c.covered) << name;
            EXPECT_EQ(Pack(name)->LayerDisable->ActiveInHierarchy(), c.covered) << name;
        }
        // A higher cap is still worth buying with full hearts, so this pack stays open in all
        // three cases.
        EXPECT_FALSE(Pack("Max Heart")->IsDisabled());
        // With the packs open, the tap below would buy the refill instead of bringing the message.
        if (!c.covered) continue;
        // Read here and not taken from the table, so the check is that the tap changes nothing,
        // whatever count is reported during unlimited time.
        const std::int32_t hearts = Player().GetCurrentHeart();
        TapNode(Pack("Refill")->GetNode());
        StepSeconds(0.2);
        EXPECT_EQ(Toast(), "Your hearts are full!");
        EXPECT_EQ(Player().GetCurrentGold(), 5000);
        EXPECT_EQ(Player().GetCurrentHeart(), hearts);
        EXPECT_EQ(TopHandler<RewardEffectPopup>(), nullptr);
    }
}

}  // namespace
}  // namespace screenstest
