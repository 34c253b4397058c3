// The figures a player reads follow the saved values, whatever changed them: the gold and
// heart bars after a refill, a booster bought or a shop pack, the shop's covers as the
// hearts come back, the bottom tabs' look through presses, and the item offer's countdown.
// MAHJONG_BOUND_SHOTS names a folder for pictures after the taps (<name>-<w>x<h>.png).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/GameplayUI.h"  // the level start popup's booster buttons
#include "player/FileUtils.h"
#include "screens/ImageTimer.h"
#include "screens/LevelStartPopup.h"
#include "screens/OutOfHeartPopup.h"
#include "screens/ShopController.h"
#include "screens/ShuffleMoreTimePopup.h"
#include "screens/StatusBars.h"
#include "screens/Toaster.h"

using namespace engine;
using namespace engine::ui;
using namespace Mahjong;
using namespace Mahjong::Screens;

namespace screenstest {
namespace {

class BoundValues : public HomeTest {
protected:
    // The home screen after its entry animation, on the map page.
    void Enter() {
        Open(SceneId::LevelSelect);
        ASSERT_TRUE(StepUntil([&] { return !Home()->PassLevelAnimationRunning(); }, 5));
        StepSeconds(0.5);
    }
    // The profile as the next start of the game reads it from the disk.
    Profile Saved() {
        const auto loaded = FileUtils::Load<Profile>(Player().PlayerInfoPath());
        EXPECT_TRUE(loaded.has_value());
        return loaded.value_or(Profile{});
    }
    std::string GoldShown() { return Home()->goldBar->text->GetText(); }
    std::string HeartsShown() { return Home()->heartBar->textOnHeart->GetText(); }
    std::string TimerShown() { return Home()->heartBar->text->GetText(); }
    ShopHeartItemButton* PackOf(ItemType type, int count = -1) {
        for (ShopHeartItemButton* b : Home()->shop->buttons) {
            if (b->_itemsPack.IsVideoReward || !b->_itemsPack.IsPackOf(type)) continue;
            if (count < 0 || b->_itemsPack.Contents.Get(type) == count) return b;
        }
        return nullptr;
    }
    // Level 5's start popup, opened by its button, with the first booster open and none owned.
    LevelStartPopup* OpenLevel5WithNoFirstBooster() {
        Progress(0, 5);
        RewardCollectedToday();
        Player().GetProgress().unlockedBoostItem[0] = true;
        Player().GetProfile().Inventory.Set(LevelStartPopup::itemTypes[0], 0);
        Enter();
        TapNode(Home()->_levelButtons[4]->GetNode());
        StepSeconds(1);
        return TopHandler<LevelStartPopup>();
    }
    void SpendEveryHeart() {
        while (Player().GetCurrentHeart() > 0) Player().ConsumeHeart();
    }
};

// ---- Gold and hearts on the bars.

TEST_F(BoundValues, ARefillInTheOutOfHeartPopupShowsTheSavedGoldAndHeartsAtOnce) {
    Progress(0, 5);
    RewardCollectedToday();
    Player().GetProfile().Gold = 1087;
    Enter();
    SpendEveryHeart();
    StepSeconds(1.2);
    ASSERT_EQ(HeartsShown(), "0");
    ASSERT_EQ(GoldShown(), "1087");
    TapNode(Home()->_levelButtons[4]->GetNode());
    StepSeconds(0.6);
    auto* hearts = TopHandler<OutOfHeartPopup>();
    ASSERT_NE(hearts, nullptr);
    TapNode(hearts->refillBtn->GetNode());
    game().Step();
    const Profile saved = Saved();
    EXPECT_EQ(saved.Gold, 1087 - Constant::REFILL_HEART_PRICE);
    EXPECT_EQ(GoldShown(), std::to_string(saved.Gold));
    EXPECT_EQ(HeartsShown(), std::to_string(saved.MaxHeart));
    EXPECT_EQ(TimerShown(), "FULL");
    // The level start popup that follows leaves the bars as they are.
    StepSeconds(1);
    ASSERT_NE(TopHandler<LevelStartPopup>(), nullptr);
    EXPECT_EQ(GoldShown(), std::to_string(saved.Gold));
}

TEST_F(BoundValues, ABoosterBoughtInTheLevelStartPopupShowsOnTheGoldBarBehindIt) {
    Player().GetProfile().Gold = 1000;
    LevelStartPopup* start = OpenLevel5WithNoFirstBooster();
    ASSERT_NE(start, nullptr);
    TapNode(start->buttons[0]->GetNode());
    game().Step();
    ASSERT_LT(Player().GetCurrentGold(), 1000) << "the booster was bought";
    EXPECT_EQ(GoldShown(), std::to_string(Saved().Gold));
}

TEST_F(BoundValues, TheLevelStartPopupsSlotsFollowThePlayersItems) {
    LevelStartPopup* start = OpenLevel5WithNoFirstBooster();
    ASSERT_NE(start, nullptr);
    const ItemType booster = LevelStartPopup::itemTypes[0];
    Gameplay::ItemButton* slot = start->buttons[0];
    ASSERT_FALSE(slot->groupItemAmount->ActiveSelf()) << "none owned: the slot shows its price";
    // Granted while the popup is open (a reward popup over it, say).
    Player().AddItemToProfile(booster, 2);
    EXPECT_TRUE(slot->groupItemAmount->ActiveSelf());
    EXPECT_EQ(slot->itemAmountText->Text(), "2");
}

TEST_F(BoundValues, AShopPackShowsOnBothBarsAndCoversTheRefillsAtOnce) {
    Progress(0, 5);
    RewardCollectedToday();
    Player().GetProfile().Gold = 1000;
    Enter();
    Player().ConsumeHeart();
    Player().ConsumeHeart();
    Player().ConsumeHeart();
    StepSeconds(1.2);
    ASSERT_EQ(HeartsShown(), "2");
    TapNode(Home()->tabs[0]->GetNode());
    StepSeconds(1);
    ShopHeartItemButton* refill = PackOf(ItemType::RefillHeart);
    ASSERT_NE(refill, nullptr);
    ASSERT_FALSE(refill->IsDisabled());
    TapNode(refill->button->GetNode());
    game().Step();
    const Profile saved = Saved();
    EXPECT_EQ(saved.Heart, saved.MaxHeart);
    EXPECT_EQ(GoldShown(), std::to_string(saved.Gold));
    EXPECT_EQ(HeartsShown(), std::to_string(saved.Heart));
    for (ShopHeartItemButton* b : Home()->shop->refillItem) {
        EXPECT_TRUE(b->IsDisabled()) << b->DescriptionText->GetText();
        EXPECT_TRUE(b->LayerDisable->ActiveSelf()) << b->DescriptionText->GetText();
    }
}

TEST_F(BoundValues, TheCapPackShowsTheNextCapAsSoonAsTheCapGrows) {
    Progress(0, 5);
    RewardCollectedToday();
    Player().GetProfile().Gold = 5000;
    Enter();
    TapNode(Home()->tabs[0]->GetNode());
    StepSeconds(1);
    ShopHeartItemButton* cap = PackOf(ItemType::IncMaxHeart);
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->TextOnHeart->GetText(), std::to_string(Player().GetMaxHeart() + 1));
    // A cap raised outside the shop (a reward) shows too.
    Player().IncMaxHeart();
    game().Step();
    EXPECT_EQ(cap->TextOnHeart->GetText(), std::to_string(Player().GetMaxHeart() + 1));
    EXPECT_EQ(HeartsShown(), std::to_string(Player().GetMaxHeart()));
}

// ---- The shop's covers follow the hearts.

class ShopCovers : public BoundValues {
protected:
    // The clock moves on, and the heart routine makes its once-a-second pass.
    void Later(int seconds) {
        clock_->Advance(TimeSpan::FromSeconds(seconds));
        Player().GetHeartSystem().UpdateHeartEverySecond();
        StepSeconds(1);
    }
    ScopedFakeClock clock_{DateTime::FromCivil(2026, 6, 1, 10)};
};

TEST_F(ShopCovers, HeartsComingBackWhileTheShopIsOpenCoverTheRefills) {
    Progress(0, 5);
    RewardCollectedToday();
    Profile& p = Player().GetProfile();
    p.Gold = 1000;
    p.Heart = p.MaxHeart - 1;
    // The next heart 15 s away.
    p.SetLifeChangeTimeStamp(Clock::UtcNow() - HeartSystem::NEXT_HEART_INTERVAL + TimeSpan::FromSeconds(15));
    Enter();
    TapNode(Home()->tabs[0]->GetNode());
    StepSeconds(1);
    ASSERT_FALSE(Home()->shop->refillItem.empty());
    for (ShopHeartItemButton* b : Home()->shop->refillItem) ASSERT_FALSE(b->IsDisabled());
    EXPECT_EQ(TimerShown(), "00:15");

    Later(16);
    ASSERT_EQ(Player().GetCurrentHeart(), Player().GetMaxHeart());
    EXPECT_EQ(TimerShown(), "FULL");
    for (ShopHeartItemButton* b : Home()->shop->refillItem) {
        EXPECT_TRUE(b->IsDisabled()) << b->DescriptionText->GetText();
        EXPECT_TRUE(b->LayerDisable->ActiveSelf()) << b->DescriptionText->GetText();
    }
    // A touch on a cover tells why and buys nothing.
    const int gold = Player().GetCurrentGold();
    TapNode(PackOf(ItemType::RefillHeart)->LayerDisable);
    EXPECT_EQ(Toaster::Instance().CurrentText(), ShopHeartItemButton::HEARTS_FULL_TEXT);
    EXPECT_EQ(Player().GetCurrentGold(), gold);

    // A heart spent (a level started) uncovers them again.
    Player().ConsumeHeart();
    game().Step();
    for (ShopHeartItemButton* b : Home()->shop->refillItem) EXPECT_FALSE(b->IsDisabled());
}

TEST_F(ShopCovers, TheEndOfUnlimitedHeartsUncoversTheRefills) {
    Progress(0, 5);
    RewardCollectedToday();
    Profile& p = Player().GetProfile();
    p.InfiniteHeartEndTime = Clock::UtcNow() + TimeSpan::FromSeconds(10);
    Enter();
    // Unlimited hearts filled the stock; a level is started for free, then the period ends
    // with fewer hearts than the cap.
    p.Heart = 2;
    p.SetLifeChangeTimeStamp(Clock::UtcNow());
    TapNode(Home()->tabs[0]->GetNode());
    StepSeconds(1);
    for (ShopHeartItemButton* b : Home()->shop->refillItem) ASSERT_TRUE(b->IsDisabled());
    Later(11);
    ASSERT_FALSE(Player().IsInInfiniteHeartTime());
    for (ShopHeartItemButton* b : Home()->shop->refillItem) EXPECT_FALSE(b->IsDisabled());
    EXPECT_EQ(HeartsShown(), "2");
}

// ---- The bottom tabs keep their look through presses.

class TabLooks : public BoundValues {
protected:
    // The colours at four points near the corners of a tab, away from its icon and label.
    std::array<std::uint32_t, 4> Corners(Button* tab) {
        std::vector<std::uint32_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(game().ReadPixels(px, w, h));
        const Rect r = RectTransform::On(tab->GetNode()->Parent())->WorldRect();
        std::array<std::uint32_t, 4> out{};
        const float fx[] = {0.1f, 0.9f, 0.1f, 0.9f}, fy[] = {0.15f, 0.15f, 0.85f, 0.85f};
        for (int i = 0; i < 4; ++i) {
            const Vec2 screen{r.x + r.w * fx[i] + Screen::DesignWidth() / 2,
                              r.y + r.h * fy[i] + Screen::DesignHeight() / 2};
            const Vec2 out2 = Screen::ScreenToOutput(screen);
            const int x = std::clamp(int(out2.x), 0, w - 1), y = std::clamp(int(out2.y), 0, h - 1);
            out[std::size_t(i)] = px[std::size_t(y) * std::size_t(w) + std::size_t(x)];
        }
        return out;
    }
    static int Channel(std::uint32_t c, int i) { return int((c >> (24 - 8 * i)) & 0xff); }
    // The same look, to a rounding.
    static void ExpectSame(const std::array<std::uint32_t, 4>& a, const std::array<std::uint32_t, 4>& b,
                           const std::string& when) {
        for (std::size_t i = 0; i < 4; ++i)
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_LE(std::abs(Channel(a[i], ch) - Channel(b[i], ch)), 6) << when << ", point " << i;
    }
    // While pressed only a light wash: each channel moves less than a quarter of the way to
    // white, never to an opaque box.
    static void ExpectWashed(const std::array<std::uint32_t, 4>& rest, const std::array<std::uint32_t, 4>& pressed,
                             const std::string& when) {
        for (std::size_t i = 0; i < 4; ++i)
            for (int ch = 0; ch < 3; ++ch) {
                const int r = Channel(rest[i], ch), p = Channel(pressed[i], ch);
                EXPECT_GE(p, r - 6) << when << ", point " << i;
                EXPECT_LE(p, r + (255 - r) / 4 + 6) << when << ", point " << i;
            }
    }
    Vec2 ScreenMiddle(Button* tab) {
        const Rect r = RectTransform::On(tab->GetNode())->WorldRect();
        return {r.x + r.w / 2 + Screen::DesignWidth() / 2, r.y + r.h / 2 + Screen::DesignHeight() / 2};
    }
    void Press(Button* tab) {
        game().InjectPointer(PointerEvent::Phase::Down, ScreenMiddle(tab));
        game().Step();
        game().Step();
    }
    void Release(Button* tab) {
        game().InjectPointer(PointerEvent::Phase::Up, ScreenMiddle(tab));
        StepSeconds(1);
    }
};

TEST_F(TabLooks, EachTabLooksTheSameBeforeDuringAndAfterItsPresses) {
    Progress(0, 5);
    RewardCollectedToday();
    Enter();
    const auto& tabs = Home()->tabs;
    ASSERT_EQ(tabs.size(), 3u);
    ASSERT_EQ(Home()->scrollSnapRect->CurrentPage(), 1);
    // The shop and challenges tabs as they look while the map page is shown.
    const auto shopAway = Corners(tabs[0]);
    const auto challengesAway = Corners(tabs[2]);
    for (int page : {0, 2, 1}) {
        SCOPED_TRACE("tab " + std::to_string(page));
        Button* tab = tabs[std::size_t(page)];
        // The highlight under the tab first, so that only the press can change its look.
        Home()->scrollSnapRect->SetPageSmooth(page);
        StepSeconds(1);
        const auto rest = Corners(tab);
        for (int press = 1; press <= 2; ++press) {
            const std::string when = "press " + std::to_string(press);
            Press(tab);
            ExpectWashed(rest, Corners(tab), when + " held");
            Release(tab);
            EXPECT_EQ(Home()->scrollSnapRect->CurrentPage(), page) << when;
            ExpectSame(rest, Corners(tab), when + " released");
        }
    }
    // Back on the map page, the two other tabs look as before any press.
    ASSERT_EQ(Home()->scrollSnapRect->CurrentPage(), 1);
    ExpectSame(shopAway, Corners(tabs[0]), "shop tab");
    ExpectSame(challengesAway, Corners(tabs[2]), "challenges tab");
    // Pictures for a look, where asked for.
    if (const char* folder = std::getenv("MAHJONG_BOUND_SHOTS")) {
        const RectI out = Screen::OutputSize();
        EXPECT_TRUE(game().SaveScreenshot(std::string(folder) + "/tabs-pressed-twice-" + std::to_string(out.w) + "x" +
                                          std::to_string(out.h) + ".png"));
    }
}

// ---- At a phone's sizes, after each tap.

class BoundValuesAtPhoneSizes : public ScreensTest {
protected:
    // A picture for a look, where MAHJONG_BOUND_SHOTS names a folder.
    void Shot(const std::string& name) {
        const char* folder = std::getenv("MAHJONG_BOUND_SHOTS");
        if (!folder) return;
        const RectI out = Screen::OutputSize();
        EXPECT_TRUE(game().SaveScreenshot(std::string(folder) + "/" + name + "-" + std::to_string(out.w) + "x" +
                                          std::to_string(out.h) + ".png"));
    }
    std::string Saved(int Profile::*field) {
        const auto loaded = FileUtils::Load<Profile>(Player().PlayerInfoPath());
        EXPECT_TRUE(loaded.has_value());
        return loaded ? std::to_string((*loaded).*field) : std::string("none");
    }
};

TEST_F(BoundValuesAtPhoneSizes, TheBarsShowTheSavedFiguresAfterATabAPurchaseAndARefill) {
    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        RestartAsNewPlayerAt(w, h);
        SceneFlow flow;
        RegisterScreens(flow);
        Profile& p = Player().GetProfile();
        p.tutorialFreeHeartVideoAdsDone = p.level4WatchAdsTutorialDone = p.level1SelectTutorialDone = true;
        p.dailyRewardStartDay = Clock::Now().Date();
        p.claimedRewardArray.fill(false);
        p.claimedRewardArray[0] = true;
        p.Gold = 1087;
        Player().GetProgress().SetUnlockedLevelsOfMap(0, 5);
        SceneFlow::Instance().Go(SceneId::LevelSelect, SceneChange::CurtainSkipClose);
        ASSERT_TRUE(StepUntil([&] { return game().Scenes().ActiveScene() == "LevelSelect"; }, 5));
        HomeController* home = Find<HomeController>();
        ASSERT_NE(home, nullptr);
        ASSERT_TRUE(StepUntil([&] { return !home->PassLevelAnimationRunning(); }, 5));
        StepSeconds(0.5);

        // The shop tab pressed twice, then a heart pack bought at 2 of 5 hearts.
        for (int i = 0; i < 3; ++i) Player().ConsumeHeart();
        TapNode(home->tabs[0]->GetNode());
        StepSeconds(1);
        TapNode(home->tabs[0]->GetNode());
        StepSeconds(1);
        Shot("tab-pressed-twice");
        ShopHeartItemButton* pack = nullptr;
        for (ShopHeartItemButton* b : home->shop->buttons)
            if (!b->_itemsPack.IsVideoReward && b->_itemsPack.IsPackOf(ItemType::AddHeart)) pack = b;
        ASSERT_NE(pack, nullptr);
        TapNode(pack->button->GetNode());
        game().Step();
        EXPECT_EQ(home->goldBar->text->GetText(), Saved(&Profile::Gold));
        EXPECT_EQ(home->heartBar->textOnHeart->GetText(), Saved(&Profile::Heart));
        StepSeconds(3);
        Shot("shop-after-purchase");
        TapNode(home->canvasPopup);  // the reward popup closes on a touch
        StepSeconds(1);
        Shot("shop-refills-covered");

        // Out of hearts on the map: the refill's gold shows on the bar at once.
        while (Player().GetCurrentHeart() > 0) Player().ConsumeHeart();
        TapNode(home->tabs[1]->GetNode());
        StepSeconds(1);
        TapNode(home->_levelButtons[4]->GetNode());
        StepSeconds(0.6);
        auto* hearts = TopHandler<OutOfHeartPopup>();
        ASSERT_NE(hearts, nullptr);
        // The last heart was spent just now: the next one is half an hour away.
        EXPECT_NE(hearts->timeText->GetText(), OutOfHeartPopup::NextHeartText(0));
        EXPECT_EQ(hearts->heartsText->GetText(), "0");
        Shot("out-of-heart");
        TapNode(hearts->refillBtn->GetNode());
        game().Step();
        EXPECT_EQ(home->goldBar->text->GetText(), Saved(&Profile::Gold));
        EXPECT_EQ(home->heartBar->textOnHeart->GetText(), Saved(&Profile::Heart));
        StepSeconds(1);
        Shot("out-of-heart-after-refill");
    }
}

// ---- The item offer's countdown.

TEST(ImageTimerText, ShowsTheWholeSecondsWithTheFractionDropped) {
    const struct {
        float remaining;
        const char* text;
    } cases[] = {{10.0f, "10"}, {9.999f, "9"}, {9.0f, "9"}, {8.5f, "8"}, {1.0f, "1"},
                 {0.999f, "0"}, {0.01f, "0"}, {0.0f, "0"},  {-0.02f, "0"}};
    for (const auto& c : cases) EXPECT_EQ(ImageTimer::SecondsText(c.remaining), c.text) << c.remaining;
}

TEST_F(BoundValues, ThePaidItemOfferCountsDownInWholeSecondsAndAStopEmptiesItsRing) {
    auto* offer = ShuffleMoreTimePopup::Show(Layer(), ItemType::Time, 0, [](bool) { return false; }, nullptr, false);
    ASSERT_NE(offer, nullptr);
    game().Step();
    ImageTimer* timer = offer->Timer;
    ASSERT_NE(timer, nullptr);
    int finished = 0;
    timer->OnFinished = [&finished] { ++finished; };
    ASSERT_TRUE(timer->Running());
    // Whole seconds, the fraction dropped: a moment after the start reads 9.
    EXPECT_EQ(timer->TimerText->GetText(), "9");
    StepSeconds(0.25);
    EXPECT_EQ(timer->TimerText->GetText(), "9");
    EXPECT_NEAR(timer->Image->FillAmount(), timer->Remaining() / ShuffleMoreTimePopup::COUNTDOWN_SECONDS, 1e-4);
    StepSeconds(1.0);
    EXPECT_EQ(timer->TimerText->GetText(), "8");
    timer->StopTimer();
    EXPECT_FALSE(timer->Running());
    EXPECT_FLOAT_EQ(timer->Image->FillAmount(), 0);
    StepSeconds(10);
    EXPECT_EQ(finished, 0) << "a stop calls no end";
    EXPECT_EQ(timer->TimerText->GetText(), "8");
}

}  // namespace
}  // namespace screenstest
