// The daily popups and the shop's heart packs: the reward days and their buttons, the
// wheel's turn and prize, each pack's purchase, refusal and cover.

#include <cmath>

#include "ScreensFixture.h"
#include "player/DailyChallenge.h"
#include "player/EconomyData.h"
#include "player/PlayerManager.h"
#include "screens/DailyRewardPopup.h"
#include "screens/ShopController.h"
#include "screens/SpinningWheelPopup.h"
#include "screens/Toaster.h"

using namespace engine;
using namespace engine::ui;
using namespace Mahjong;
using namespace Mahjong::Screens;

namespace screenstest {
namespace {

// Taps through the daily reward popup, the spinning wheel and the shop page, with adverts and the
// clock replaced by fakes and the game data read from the source tree. The reward and wheel popups
// are checked by what they hand to their callbacks, which the tests collect in vectors. The shop's
// purchases are checked on the shared player profile, so gold and hearts are set before the page
// is opened. Each screen is shown first, its callback is set next, and frames are stepped before
// the first tap so that the entrance has run.
PlayerManager& Player() { return PlayerManager::Instance(); }

class DailyPagesTest : public ScreensTest {
protected:
    // The data root is set before the reset, so that the data manager next used reads from the
    // source tree and not from wherever an earlier instance was loaded.
    void SetUp() override {
        ScreensTest::SetUp();
        DataManager::SetDataRoot(std::filesystem::path(MAHJONG_SOURCE_DIR) / "data");
        DataManager::ResetInstance();
        Mahjong::GameHooks::SetAds(&ads_);
    }
    void TearDown() override {
        // The hook holds a plain pointer to a member of this fixture, so it is cleared before the
        // fixture goes.
        Mahjong::GameHooks::SetAds(nullptr);
        ScreensTest::TearDown();
    }
    // Index 0 is day 1. The list belongs to the data manager, so expected amounts follow the data
    // file instead of being written into the tests.
    const std::vector<ItemBundle>& rewards() { return DataManager::Instance().DailyRewards.rewardsList; }
    FakeAds ads_;
    // The reward days are counted from this date: a streak started on 26 May is at its seventh day
    // on 1 June.
    ScopedFakeClock clock_{DateTime::FromCivil(2026, 6, 1, 10)};
};

// ---- The daily reward.

TEST_F(DailyPagesTest, DayOneIsTodayWithItsGoldOnBothButtons) {
    ASSERT_TRUE(Player().CheckShowDailyReward());
    auto* p = DailyRewardPopup::Show(Layer());
    std::vector<bool> collected;
    // The flag tells the two buttons apart: false for a plain collect, true for one earned by a
    // video.
    p->OnCollectButtonClick = [&](bool video) { collected.push_back(video); };
    StepSeconds(0.4);
    // An assert, since the lines below index up to 6.
    ASSERT_EQ(p->DaysText.size(), 7u);
    const std::int32_t g = rewards()[0].Get(ItemType::Gold);
    EXPECT_EQ(p->DaysText[0]->GetText(), "Today");
    EXPECT_EQ(p->DaysText[1]->GetText(), "Day 2");
    EXPECT_EQ(p->DaysPricesText[0]->GetText(), std::to_string(g));
    EXPECT_EQ(p->DaysPricesText[1]->GetText(), std::to_string(rewards()[1].Get(ItemType::Gold)));
    EXPECT_EQ(p->DaysPricesText[6]->GetText(), "") << "the last day's price stays empty";
    EXPECT_EQ(p->ButtonCollectText->GetText(), std::to_string(g));
    EXPECT_EQ(p->ButtonVideoCollectText->GetText(), std::to_string(2 * g));
    EXPECT_TRUE(p->lightImage->ActiveSelf());
    // The light marks today, so its x is compared with the first day's image, with half a unit of
    // slack.
    EXPECT_NEAR(p->lightImage->WorldPosition().x, p->daysImages[0]->GetNode()->WorldPosition().x, 0.5);

    // Two taps with no wait between them: the second must not report again, or a caller that pays
    // on each report would pay twice.
    TapNode(p->collectBtn->GetNode());
    TapNode(p->collectBtn->GetNode());
    EXPECT_EQ(collected, (std::vector<bool>{false})) << "once";
}

TEST_F(DailyPagesTest, DaySevenTicksOffTheDaysBeforeAndAVideoCollectsDouble) {
    Profile& profile = Player().GetProfile();
    // 26 May is day 1, so 1 June is day 7, index 6. The six days before are marked claimed to keep
    // the streak whole.
    profile.dailyRewardStartDay = DateTime::FromCivil(2026, 5, 26);
    profile.claimedRewardArray = {true, true, true, true, true, true, false};
    ASSERT_TRUE(Player().CheckShowDailyReward());
    auto* p = DailyRewardPopup::Show(Layer());
    std::vector<bool> collected;
    p->OnCollectButtonClick = [&](bool video) { collected.push_back(video); };
    StepSeconds(0.4);
    // A claimed day swaps its picture for the claim sprite and loses its price.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(p->daysImages[static_cast<std::size_t>(i)]->GetSprite(), p->claimSprite) << i;
        EXPECT_EQ(p->DaysPricesText[static_cast<std::size_t>(i)]->GetText(), "") << i;
    }
    EXPECT_NE(p->daysImages[6]->GetSprite(), p->claimSprite);
    EXPECT_EQ(p->DaysText[6]->GetText(), "Today");
    // The last day shows no gold amount, so both buttons have an empty text, and the plain
    // button's text node is switched off as well.
    EXPECT_EQ(p->ButtonCollectText->GetText(), "");
    EXPECT_EQ(p->ButtonVideoCollectText->GetText(), "");
    EXPECT_FALSE(p->ButtonCollectText->GetNode()->ActiveSelf()) << "no coin without an amount";

    // The tap only asks for the advert. The callback comes with the fake's Finish, which plays the
    // part of the video's end.
    TapNode(p->videoBtn->GetNode());
    EXPECT_TRUE(collected.empty()) << "nothing before the video ends";
    ads_.Finish();
    EXPECT_EQ(collected, (std::vector<bool>{true}));
}

// ---- The wheel.

TEST_F(DailyPagesTest, TheWheelEndsOnTheDrawnSectorAfterTheWholeTurns) {
    // With 8 prizes a sector is 45 degrees. The value is the signed turn from the origin: the way
    // to the sector plus ten whole turns, 3600. Turning the other way, sector 3 is reached by 135
    // - 360 = -225, and the whole turns are taken off too, giving -3825. With a pointer the sector
    // is mirrored, 8 - 3 = 5, so 5 * 45 = 225.
    struct Case {
        float origin;
        int position;
        bool toLeft, pointer;
        float value;
    } cases[] = {
        {0, 3, true, false, 3735},           // 3600 + 135
        {0, 0, true, false, 3600},
        {100, 1, true, false, 3600 + 305},   // 45 - 100 + 360
        {0, 3, false, false, 135 - 360 - 3600},
        {0, 3, true, true, 3600 + 225},      // mirrored: sector 5
    };
    for (const auto& c : cases) {
        // A new disc for each case, so that the start angle is the case's own and not where the
        // last spin ended.
        Node* disc = Node::Create("Disc", Layer());
        disc->SetRotation(c.origin);
        SpinningWheel wheel;
        wheel.Wheel = disc;
        wheel.PrizesCount = 8;
        wheel.SpinToLeft = c.toLeft;
        wheel.IsPointer = c.pointer;
        std::vector<int> finished;
        wheel.OnFinishSpinning = [&](int at) { finished.push_back(at); };
        // The wheel is a local object on no node, so the test passes the time itself through
        // Update. The angle is already fixed here, before the first Update.
        wheel.StartSpin(c.position);
        EXPECT_FLOAT_EQ(wheel.ValueAngle(), c.value) << c.position;
        wheel.Update(5.0f);
        // Slowing down as 1 - (1 - t)^2 gives 0.75 at t = 0.5. The first case has then turned 3735
        // * 0.75 = 2801.25 degrees.
        EXPECT_NEAR(disc->Rotation(), c.origin + c.value * 0.75f, 0.01) << "eased: three quarters at half time";
        EXPECT_TRUE(finished.empty());
        // The total of 10.5 s overshoots the turn's 10 s, yet the disc must rest exactly on its
        // end angle. The finish reports the position asked for, which is 3 even in the mirrored
        // case.
        wheel.Update(5.5f);
        EXPECT_EQ(finished, std::vector<int>{c.position});
        EXPECT_NEAR(disc->Rotation(), c.origin + c.value, 0.01);
        wheel.Update(1.0f);
        EXPECT_EQ(finished.size(), 1u) << "one finish";
        disc->Destroy();
    }
}

TEST_F(DailyPagesTest, TheSpinPopupLaysOutItsPrizesAndHandsOverTheOneItStopsOn) {
    auto* p = SpinningWheelPopup::Show(Layer());
    std::vector<ItemBundle> got;
    p->OnFinishSpinning = [&](const ItemBundle& prize) { got.push_back(prize); };
    StepSeconds(0.4);
    ASSERT_EQ(p->prizeItems.size(), 8u);
    // The texts run in sector order, so index 6 is the 200 that the spin below must hand over.
    const char* texts[] = {"20", "1", "40", "1", "80", "1", "200", "1"};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(p->prizeItems[i]->text->GetText(), texts[i]) << i;
        // Each item is turned back by its own sector angle, so turning the disc forward by the
        // same angle brings it upright: item 6 sits at -270 and the disc ends at 270.
        EXPECT_FLOAT_EQ(p->prizeItems[i]->GetNode()->Rotation(), -45.0f * static_cast<float>(i));
        EXPECT_NE(p->prizeItems[i]->image->GetSprite(), nullptr) << i;
    }
    EXPECT_EQ(p->spinWheel->PrizesCount, 8);

    p->SpinTo(6);
    EXPECT_FALSE(p->buttonSpin->Interactable());
    p->SpinTo(2);  // a second press while it turns does nothing
    // Checked on both sides of the ten seconds: nothing is handed over at 9.5 s, and the prize has
    // come by 10.2 s.
    StepSeconds(9.5);
    EXPECT_TRUE(got.empty());
    StepSeconds(0.7);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (ItemBundle{{ItemType::Gold, 200}}));
    // The full turn is 3600 + 270, so the whole turns are taken out before comparing.
    EXPECT_NEAR(std::fmod(p->spinWheel->Wheel->Rotation(), 360.0f), 270.0f, 0.01);
}

// ---- The shop.

class ShopTest : public DailyPagesTest {
protected:
    // Builds the shop with callbacks that record instead of opening popups. They are set before
    // the page is loaded and before a test can tap. A test that calls this again destroys the
    // earlier shop first.
    ShopController* Open() {
        shop_ = ShopController::Create(Layer(), {1000, 1800});
        shop_->ShowPopupBuyFailed = [this](const std::string& text) { failures_.push_back(text); };
        shop_->ShowPopupBuyConfirm = [this](const std::string& title, const std::string& text,
                                            std::function<void()> yes, std::function<void()> no) {
            confirms_.push_back(title + "|" + text);
            // The answers are kept uncalled, so a test can look at the gold between the question
            // and the reply.
            yes_ = std::move(yes);
            no_ = std::move(no);
        };
        shop_->OnBuySuccess = [this](const ItemsPack& pack) {
            bought_.push_back(pack.Name);
            // The page is redrawn from inside the success callback. The checks on covers and on
            // the next heart cap after a purchase depend on it.
            shop_->Refresh();
        };
        shop_->LoadShop();
        shop_->Refresh();
        StepSeconds(0.1);
        return shop_;
    }
    ShopHeartItemButton* Button(const std::string& name) {
        for (auto* b : shop_->buttons)
            if (b->_itemsPack.Name == name) return b;
        // ADD_FAILURE does not stop the test, so the null must be caught by the caller, as the
        // table tests do with an assert.
        ADD_FAILURE() << name;
        return nullptr;
    }
    ShopController* shop_ = nullptr;
    std::vector<std::string> failures_, confirms_, bought_;
    std::function<void()> yes_, no_;
};

TEST_F(ShopTest, OneButtonPerPackInFileOrderDrawnByItsContents) {
    Open();
    const auto& packs = DataManager::Instance().Shop.shopHeart;
    ASSERT_EQ(shop_->buttons.size(), packs.size());
    for (std::size_t i = 0; i < packs.size(); ++i) EXPECT_EQ(shop_->buttons[i]->_itemsPack, packs[i]);
    // The price is compared as the text on the button: a number for gold, or the word Video for
    // the pack paid by an advert.
    struct Case {
        const char* name;
        const char* description;
        const char* price;
        bool free, infinite;
    } cases[] = {
        {"Free Heart", "Free Heart", "Video", true, false},
        {"+3 Hearts", "+3 Hearts", "300", false, false},
        {"Refill", "Refill", "450", false, false},
        {"Max Heart", "+ Max heart", "1200", false, false},
        {"1 Day", "1 Day", "800", false, true},
    };
    for (const auto& c : cases) {
        auto* b = Button(c.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->DescriptionText->GetText(), c.description) << c.name;
        EXPECT_EQ(b->PriceText->GetText(), c.price) << c.name;
        EXPECT_EQ(b->FreeLabel->ActiveSelf(), c.free) << c.name;
        EXPECT_EQ(b->InfiniteIcon->ActiveSelf(), c.infinite) << c.name;
    }
    EXPECT_EQ(Button("Free Heart")->GoldVideoIcon->GetSprite(), Button("Free Heart")->VideoIcon);
    // The heart shows the cap the player would get, one above the present 5.
    EXPECT_EQ(Button("Max Heart")->TextOnHeart->GetText(), "6");
}

TEST_F(ShopTest, EachPackChangesHeartsCapOrUnlimitedTimeForItsPrice) {
    // Hearts stop at the cap: 4 + 3 gives 5, not 7. A higher cap also fills the hearts, 2 to 6 of
    // 6, while unlimited time leaves the count at 2.
    struct Case {
        const char* name;
        std::int32_t hearts;  // before
        std::int32_t heartsAfter, maxAfter;
        bool unlimited;
    } cases[] = {
        {"+1 Heart", 1, 2, 5, false},  {"+3 Hearts", 1, 4, 5, false}, {"+3 Hearts", 4, 5, 5, false},
        {"Refill", 2, 5, 5, false},    {"Max Heart", 2, 6, 6, false}, {"3 Days", 2, 2, 5, true},
    };
    for (const auto& c : cases) {
        Profile& profile = Player().GetProfile();
        // The reference points into the player manager, so this assignment wipes the gold, cap and
        // unlimited time of the round before. It comes before Open, which draws the buttons from
        // the profile.
        profile = Profile{};
        profile.Gold = 5000;
        profile.Heart = c.hearts;
        Open();
        auto* b = Button(c.name);
        ASSERT_NE(b, nullptr);
        const std::int32_t price = b->_itemsPack.Price;
        TapNode(b->button->GetNode());
        if (c.unlimited) {
            ASSERT_EQ(confirms_.size(), 1u);
            EXPECT_EQ(confirms_[0],
                      "Unlimited Hearts|Get 3 days of unlimited hearts for 2000<sprite name=GoldSprite>?");
            EXPECT_EQ(Player().GetCurrentGold(), 5000) << "nothing before yes";
            // No is answered first because it must change nothing, which leaves yes to be tried on
            // the same question.
            no_();
            EXPECT_EQ(Player().GetCurrentGold(), 5000);
            yes_();
            // Exact, because the fake clock has not moved since the purchase.
            EXPECT_EQ(Player().GetRemainTimeInfiniteHeart(), TimeSpan::FromDays(3));
        }
        EXPECT_EQ(Player().GetCurrentGold(), 5000 - price) << c.name;
        EXPECT_EQ(Player().GetCurrentHeart(), c.heartsAfter) << c.name;
        EXPECT_EQ(Player().GetMaxHeart(), c.maxAfter) << c.name;
        EXPECT_EQ(bought_, std::vector<std::string>{c.name});
        if (c.maxAfter == 6) {
            EXPECT_EQ(b->TextOnHeart->GetText(), "7") << "the next cap after the refresh";
        }
        EXPECT_TRUE(failures_.empty());
        // The old page is removed and a few frames are stepped, so the next round's lookups and
        // taps meet one shop. The records are emptied since each round expects exactly one entry.
        shop_->GetNode()->Destroy();
        StepSeconds(0.05);
        bought_.clear();
        confirms_.clear();
    }
}

TEST_F(ShopTest, WithoutGoldThePurchaseIsRefusedAndNothingChanges) {
    Player().GetProfile().Gold = 100;
    // One heart keeps the refill uncovered, so the refusal comes from the price of 450 against 100
    // gold and not from full hearts.
    Player().GetProfile().Heart = 1;
    Open();
    // A copy, taken after the page has opened, so that only what the tap does can make a
    // difference.
    const Profile before = Player().GetProfile();
    TapNode(Button("Refill")->button->GetNode());
    EXPECT_EQ(failures_, std::vector<std::string>{"Not enough gold!"});
    EXPECT_EQ(Player().GetProfile(), before);
    EXPECT_TRUE(bought_.empty());
}

TEST_F(ShopTest, RefillsAreCoveredWhileHeartsAreFullAndTheVideoPackWaitsForItsVideo) {
    Player().GetProfile().Heart = 2;
    Open();
    auto* refill = Button("Refill");
    EXPECT_FALSE(refill->IsDisabled());
    EXPECT_EQ(shop_->refillItem.size(), 4u) << "the free heart, +1, +3 and the refill";
    TapNode(refill->button->GetNode());
    EXPECT_EQ(Player().GetCurrentHeart(), 5);
    // The purchase filled the hearts, and the refresh it set off must cover the whole group, not
    // just the pack that was bought.
    for (auto* item : shop_->refillItem) {
        EXPECT_TRUE(item->IsDisabled());
        EXPECT_TRUE(item->LayerDisable->ActiveSelf());
        EXPECT_FALSE(item->button->Interactable());
    }
    EXPECT_FALSE(Button("Max Heart")->IsDisabled());
    const std::int32_t gold = Player().GetCurrentGold();
    // The covered button takes no press, so the tap goes to the pack's own node, which answers
    // with the message.
    TapNode(refill->GetNode());
    EXPECT_EQ(Toaster::Instance().CurrentText(), "Your hearts are full!");
    EXPECT_EQ(Player().GetCurrentGold(), gold);

    Player().GetProfile().Heart = 3;
    // The heart count was written straight into the profile, which tells the page nothing, so the
    // refresh is made by hand.
    shop_->Refresh();
    EXPECT_FALSE(refill->IsDisabled());
    TapNode(Button("Free Heart")->button->GetNode());
    EXPECT_EQ(Player().GetCurrentHeart(), 3) << "nothing before the video ends";
    ads_.Finish();
    EXPECT_EQ(Player().GetCurrentHeart(), 4);
    EXPECT_EQ(Player().GetCurrentGold(), gold);
}

}  // namespace
}  // namespace screenstest
