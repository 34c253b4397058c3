// The home screen's daily features through touches: the daily reward popup on the first
// entry of a day (collected by a tap, doubled by a video, not again the same day, back the
// next day), the spin row, the challenge rows and the shop page's packs.

#include <gtest/gtest.h>

#include "HomeFixture.h"
#include "player/DailyChallenge.h"
#include "screens/DailyRewardPopup.h"
#include "screens/MessageConfirmPopup.h"
#include "screens/RewardEffectPopup.h"
#include "screens/ShopController.h"
#include "screens/SpinningWheelPopup.h"
#include "screens/Toaster.h"
#include "board_view/ResourcesController.h"
#include "services/MessageEventSystem.h"

using namespace engine;
using namespace engine::ui;
using namespace Mahjong;
using namespace Mahjong::Screens;

namespace screenstest {
namespace {

class FakeAds : public Mahjong::Gameplay::IAdsManager {
public:
    void ShowVideoAds(std::function<void()> onComplete) override {
        ++asked;
        pending = std::move(onComplete);
    }
    void Finish() {
        if (auto fn = std::exchange(pending, nullptr)) fn();
    }
    std::function<void()> pending;
    int asked = 0;
};

class HomeDailyTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        Mahjong::Gameplay::GameplayServices::SetAds(&ads_);
    }
    void TearDown() override {
        Mahjong::Gameplay::GameplayServices::SetAds(nullptr);
        HomeTest::TearDown();
    }
    // The home screen after its entry: the map settled and the daily check made.
    void Enter() {
        Open(SceneId::LevelSelect);
        ASSERT_TRUE(StepUntil([&] { return !Home()->PassLevelAnimationRunning(); }, 5));
        StepSeconds(0.5);
    }
    // The records as the next start of the game reads them from the disk.
    void Restart() {
        PlayerManager::ResetInstance();
        Player().Init();
    }
    const ItemBundle& Day(int i) { return DataManager::Instance().DailyRewards.rewardsList[std::size_t(i)]; }
    FakeAds ads_;
    ScopedFakeClock clock_{DateTime::FromCivil(2026, 6, 1, 10)};
};

// ---- The daily reward.

TEST_F(HomeDailyTest, TheFirstEntryOfADayOffersTheRewardAndATapOnCollectGrantsAndSavesIt) {
    Progress(0, 3);
    const std::int32_t gold = Player().GetCurrentGold();
    Enter();
    DailyRewardPopup* popup = Home()->OpenDailyReward();
    ASSERT_NE(popup, nullptr) << "the reward is due on the first entry";
    EXPECT_EQ(TopHandler<DailyRewardPopup>(), popup) << "it takes the back key";
    EXPECT_EQ(popup->DaysText[0]->GetText(), "Today");

    TapNode(popup->collectBtn->GetNode());
    StepSeconds(0.6);
    EXPECT_EQ(Home()->OpenDailyReward(), nullptr);
    const std::int32_t day1 = Day(0).Get(ItemType::Gold);
    ASSERT_GT(day1, 0);
    EXPECT_EQ(Player().GetCurrentGold(), gold + day1);
    auto* shown = TopHandler<RewardEffectPopup>();
    ASSERT_NE(shown, nullptr) << "the reward popup shows what was collected";
    EXPECT_EQ(shown->rewardsList, Day(0));
    EXPECT_EQ(Home()->goldBar->text->GetText(), std::to_string(gold + day1)) << "the gold bar follows";

    Restart();
    EXPECT_EQ(Player().GetCurrentGold(), gold + day1) << "saved at the claim";
    EXPECT_TRUE(Player().GetProfile().claimedRewardArray[0]);
    EXPECT_FALSE(Player().CheckShowDailyReward());
}

TEST_F(HomeDailyTest, TheVideoButtonDoublesTheDaysBundleThroughTheAdverts) {
    Progress(0, 3);
    Profile& p = Player().GetProfile();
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
    EXPECT_NE(Home()->OpenDailyReward(), nullptr);
    ads_.Finish();
    StepSeconds(0.6);
    EXPECT_EQ(Player().GetCurrentGold(), gold + 2 * Day(2).Get(ItemType::Gold));
    EXPECT_EQ(Player().GetCurrentItemAmount(ItemType::Shuffle), shuffles + 2 * Day(2).Get(ItemType::Shuffle));
    EXPECT_EQ(Day(2).Get(ItemType::Shuffle), 1) << "the data file's bundle itself is unchanged";
    Restart();
    EXPECT_EQ(Player().GetCurrentGold(), gold + 2 * Day(2).Get(ItemType::Gold));
}

TEST_F(HomeDailyTest, TheRewardComesOncePerDayAndBackTheNextDay) {
    Progress(0, 3);
    Enter();
    ASSERT_NE(Home()->OpenDailyReward(), nullptr);
    TapNode(Home()->OpenDailyReward()->collectBtn->GetNode());
    StepSeconds(2.5);
    if (auto* shown = TopHandler<RewardEffectPopup>()) {
        TapCanvas({0, -600});
        StepSeconds(0.6);
        (void)shown;
    }
    const std::int32_t gold = Player().GetCurrentGold();
    // Later the same day, after a restart, and with the clock set back an hour or a day.
    for (TimeSpan by : {TimeSpan::FromHours(5), TimeSpan::FromHours(-6), TimeSpan::FromDays(-1)}) {
        clock_->Advance(by);
        Restart();
        Enter();
        EXPECT_EQ(Home()->OpenDailyReward(), nullptr) << by.TotalSeconds();
        EXPECT_EQ(Player().GetCurrentGold(), gold);
    }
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

// The collect button takes a tap at both phone shapes, one frame after the popup appears
// (a player who taps at once is not lost in the popup's entrance).
TEST_F(HomeDailyTest, TheCollectButtonTakesATapAtOnceOnEveryPhoneShape) {
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        TearDown();
        SetUp();
        StartEngine(kStep, w, h);
        std::filesystem::remove_all(save_);
        std::filesystem::create_directories(save_);
        PlayerManager::ResetInstance();
        ResourcesController::Reset();
        Templates::Instance().Clear();
        SceneFlow flow;
        RegisterScreens(flow);
        Progress(0, 3);
        LevelChanger::Instance().LoadScene(SceneId::LevelSelect, true);
        ASSERT_TRUE(StepUntil([&] { return Home() && Home()->OpenDailyReward(); }, 5));
        game().Step();
        const std::int32_t gold = Player().GetCurrentGold();
        TapNode(Home()->OpenDailyReward()->collectBtn->GetNode());
        EXPECT_EQ(Player().GetCurrentGold(), gold + Day(0).Get(ItemType::Gold));
        EXPECT_TRUE(Player().GetProfile().claimedRewardArray[0]);
    }
}

}  // namespace
}  // namespace screenstest
