// One purchase operation for every trade: it checks, spends, grants and saves as a unit,
// or refuses with the reason the screen shows and changes nothing, on disk or in memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "common/TempDir.h"
#include "player/Constant.h"
#include "player/PlayerManager.h"
#include "utils/Log.h"

using namespace Mahjong;
using Mahjong::Testing::TempDir;

namespace {

// The largest 32-bit amount, for asking for a grant that a plain addition to a positive amount
// would overflow.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Fixture for trades against a real save folder. Saved() loads a second manager from that folder,
// so it shows what was written and not what the tested manager holds in memory.
class PurchaseTest : public ::testing::Test {
protected:
    // The profile as the save folder holds it now.
    Profile Saved() { return PlayerManager(dir.path()).GetProfile(); }
    ScopedFakeClock clock{DateTime::FromCivil(2026, 3, 3, 9)};
    TempDir dir{"purchase"};
};

TEST_F(PurchaseTest, ThePriceIsPaidInFullOrTheTradeIsRefusedWithItsReason) {
    // Price and grant are both bundles, so a trade can cost items as well as gold. The last three
    // figures are the amounts held after the trade, not the changes.
    struct Case {
        const char* what;
        std::int32_t gold, bombs;
        ItemBundle price, grant;
        PurchaseRefusal refusal;
        std::int32_t goldAfter, bombsAfter, shufflesAfter;
    };
    // Payment is all or nothing: with 500 gold and 1 Bomb, a price of 10 gold and 2 Bombs takes
    // neither. A negative amount on either side is refused as not for sale, since paying -50 would
    // otherwise add gold. Hearts can be granted but not used as a price.
    const Case cases[] = {
        {"gold short by one", 89, 0, GoldPrice(90), {{ItemType::Shuffle, 1}}, PurchaseRefusal::NotEnoughGold, 89, 0, 0},
        {"exact gold", 90, 0, GoldPrice(90), {{ItemType::Shuffle, 1}}, PurchaseRefusal::None, 0, 0, 1},
        {"gold to spare", 1000, 0, GoldPrice(90), {{ItemType::Shuffle, 2}}, PurchaseRefusal::None, 910, 0, 2},
        {"items short",
         500,
         1,
         {{ItemType::Bomb, 2}},
         {{ItemType::Shuffle, 1}},
         PurchaseRefusal::NotEnoughItems,
         500,
         1,
         0},
        {"gold and items, items short",
         500,
         1,
         {{ItemType::Gold, 10}, {ItemType::Bomb, 2}},
         {{ItemType::Shuffle, 1}},
         PurchaseRefusal::NotEnoughItems,
         500,
         1,
         0},
        {"gold and items",
         500,
         2,
         {{ItemType::Gold, 10}, {ItemType::Bomb, 2}},
         {{ItemType::Shuffle, 1}},
         PurchaseRefusal::None,
         490,
         0,
         1},
        {"a free grant", 0, 0, {}, {{ItemType::Shuffle, 3}}, PurchaseRefusal::None, 0, 0, 3},
        {"a negative price", 500, 0, GoldPrice(-50), {{ItemType::Shuffle, 1}}, PurchaseRefusal::NotForSale, 500, 0, 0},
        {"a negative grant", 500, 0, GoldPrice(50), {{ItemType::Shuffle, -1}}, PurchaseRefusal::NotForSale, 500, 0, 0},
        {"hearts as a price",
         500,
         0,
         {{ItemType::AddHeart, 1}},
         {{ItemType::Shuffle, 1}},
         PurchaseRefusal::NotForSale,
         500,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerManager pm(dir.path());
        pm.GetProfile().Gold = c.gold;
        pm.GetProfile().Inventory.Set(ItemType::Bomb, c.bombs);
        // Trades of earlier cases are saved in the same folder and loaded by this manager, so the
        // Shuffles are set back to 0 to make the expected amounts hold.
        pm.GetProfile().Inventory.Set(ItemType::Shuffle, 0);
        // Saved before the trade, so that after a refusal, which writes nothing, the folder still
        // matches memory in the last check.
        ASSERT_TRUE(pm.SavePlayerInfo());
        // A copy, not a reference, or it would change along with the trade and the comparison
        // below would prove nothing.
        const Profile before = pm.GetProfile();

        const PurchaseResult result = pm.Buy(c.price, c.grant);
        EXPECT_EQ(result.refusal, c.refusal);
        EXPECT_EQ(result.ok(), c.refusal == PurchaseRefusal::None);
        // A refusal has a text to show and a completed trade has none.
        EXPECT_EQ(result.Text().empty(), result.ok());
        EXPECT_EQ(pm.GetCurrentGold(), c.goldAfter);
        EXPECT_EQ(pm.GetCurrentItemAmount(ItemType::Bomb), c.bombsAfter);
        EXPECT_EQ(pm.GetCurrentItemAmount(ItemType::Shuffle), c.shufflesAfter);
        if (!result) {
            // Compares the whole profile, which also covers fields that the case does not list.
            EXPECT_EQ(pm.GetProfile(), before);
        }
        // What the folder holds is what memory holds: a trade is saved, a refusal writes nothing.
        EXPECT_EQ(Saved(), pm.GetProfile());
    }
}

TEST_F(PurchaseTest, RefusalsReadAsTheToastsTheScreensShow) {
    EXPECT_EQ(PurchaseRefusalText(PurchaseRefusal::NotEnoughGold), "Not enough gold!");
    EXPECT_EQ(PurchaseRefusalText(PurchaseRefusal::None), "");
    EXPECT_EQ(PurchaseRefusalText(PurchaseRefusal::HeartsFull), "Your hearts are full!");
    for (PurchaseRefusal r :
         {PurchaseRefusal::NotEnoughItems, PurchaseRefusal::NotForSale, PurchaseRefusal::SaveFailed})
        EXPECT_FALSE(PurchaseRefusalText(r).empty());
}

// Hearts that cannot be received are not sold: the trade is refused before any gold is
// taken, in memory and on disk; anything else in the grant still makes it a trade.
TEST_F(PurchaseTest, HeartsThePlayerCannotReceiveAreRefusedAndCostNothing) {
    // The field sold is expected twice: as the answer of GrantsAnything before the trade and as
    // the outcome of Buy.
    struct Case {
        const char* what;
        std::int32_t hearts;
        bool unlimited;
        ItemBundle grant;
        bool sold;
    };
    // Having room is not enough: at 2 of 5 hearts a heart is still refused while hearts are
    // unlimited. At 5 of 5 a higher cap or unlimited time is sold, because those do not need a
    // missing heart.
    const Case cases[] = {
        {"refill at the cap", 5, false, {{ItemType::RefillHeart, 1}}, false},
        {"+1 at the cap", 5, false, {{ItemType::AddHeart, 1}}, false},
        {"+3 at the cap", 5, false, {{ItemType::AddHeart, 3}}, false},
        {"refill and +1 at the cap", 5, false, {{ItemType::RefillHeart, 1}, {ItemType::AddHeart, 1}}, false},
        {"+1 while unlimited", 2, true, {{ItemType::AddHeart, 1}}, false},
        {"refill while unlimited", 2, true, {{ItemType::RefillHeart, 1}}, false},
        {"+1 at 4 of 5", 4, false, {{ItemType::AddHeart, 1}}, true},
        {"refill at 4 of 5", 4, false, {{ItemType::RefillHeart, 1}}, true},
        {"a higher cap at the cap", 5, false, {{ItemType::IncMaxHeart, 1}}, true},
        {"unlimited time at the cap", 5, false, {{ItemType::InfiniteHeart, 1}}, true},
        {"+1 with gold at the cap", 5, false, {{ItemType::AddHeart, 1}, {ItemType::Gold, 5}}, true},
        {"+1 with an item at the cap", 5, false, {{ItemType::AddHeart, 1}, {ItemType::Hint, 1}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerManager pm(dir.path());
        Profile& p = pm.GetProfile();
        p.Gold = 500;
        p.Heart = c.hearts;
        p.MaxHeart = 5;
        p.InfiniteHeartEndTime = c.unlimited ? Clock::UtcNow() + TimeSpan::FromHours(1) : DateTime::Never();
        ASSERT_TRUE(pm.SavePlayerInfo());
        const Profile before = p;
        // Asked before the trade, while the profile is unchanged. It has to agree with Buy, so
        // that what counts as worth selling is not then refused.
        EXPECT_EQ(GrantsAnything(c.grant, p), c.sold);
        const PurchaseResult result = pm.Buy(GoldPrice(120), c.grant);
        EXPECT_EQ(result.ok(), c.sold);
        if (!c.sold) {
            EXPECT_EQ(result.refusal, PurchaseRefusal::HeartsFull);
            EXPECT_EQ(result.Text(), "Your hearts are full!");
            EXPECT_EQ(pm.GetProfile(), before);
        } else {
            // Gold within the grant is added after the price: 500 - 120 + 5 = 385 for the case
            // with gold, and 380 for the other sales.
            EXPECT_EQ(pm.GetCurrentGold(), 500 - 120 + c.grant.Get(ItemType::Gold));
        }
        EXPECT_EQ(Saved(), pm.GetProfile());
    }
}

// The shop opened at 4 of 5 hearts with the next heart 15 s away: the countdown fills the
// hearts while the shop is still open, and the "+1 Heart" pressed then is refused.
TEST_F(PurchaseTest, TheCountdownFillingTheHeartsWhileTheShopIsOpenStopsTheSale) {
    PlayerManager pm(dir.path());
    Profile& p = pm.GetProfile();
    p.Gold = 500;
    p.Heart = 4;
    p.MaxHeart = 5;
    // Puts the start of the countdown 29 minutes and 45 seconds into the past, which leaves 15
    // seconds of the 30 minutes.
    p.SetLifeChangeTimeStamp(Clock::UtcNow() - TimeSpan::FromMinutes(30) + TimeSpan::FromSeconds(15));
    ASSERT_TRUE(pm.SavePlayerInfo());
    pm.Init();
    EXPECT_EQ(pm.GetHeartSystem().RemainedSeconds.Value(), 15);
    ASSERT_TRUE(GrantsAnything({{ItemType::AddHeart, 1}}, p)) << "for sale while a heart is missing";

    clock->Advance(TimeSpan::FromSeconds(15));
    // Turns the time that has passed into the fifth heart. The purchase below has to judge the
    // profile as it is now, not as it was when the offer was checked above.
    pm.GetHeartSystem().UpdateHeartEverySecond();
    ASSERT_EQ(pm.GetCurrentHeart(), 5);
    const PurchaseResult result = pm.Buy(GoldPrice(120), {{ItemType::AddHeart, 1}});
    EXPECT_EQ(result.refusal, PurchaseRefusal::HeartsFull);
    EXPECT_EQ(pm.GetCurrentGold(), 500);
    EXPECT_EQ(pm.GetCurrentHeart(), 5);
    // The folder still holds the 500 gold saved at the start, so the refusal cost nothing there
    // either.
    EXPECT_EQ(Saved().Gold, 500);
}

TEST_F(PurchaseTest, AGrantSaturatesInsteadOfOverflowing) {
    PlayerManager pm(dir.path());
    // Grants stop at the largest gold and count a save holds.
    pm.GetProfile().Gold = Profile::MAX_GOLD - 5;
    pm.GetProfile().Inventory.Set(ItemType::Hint, Profile::MAX_ITEM_COUNT - 1);
    // The price comes off first: 5 below the limit, less 10, plus 100 would be 85 above it, so the
    // gold stops at the limit. The hints, one below theirs, stop in the same way when 7 are added.
    ASSERT_TRUE(pm.Buy(GoldPrice(10), {{ItemType::Gold, 100}, {ItemType::Hint, 7}}));
    EXPECT_EQ(pm.GetCurrentGold(), Profile::MAX_GOLD);
    EXPECT_EQ(pm.GetCurrentItemAmount(ItemType::Hint), Profile::MAX_ITEM_COUNT);
    EXPECT_EQ(Saved().Gold, Profile::MAX_GOLD);
    // Both amounts already stand at their limits, so nothing can grow, yet the trade succeeds.
    ASSERT_TRUE(pm.Buy(GoldPrice(0), {{ItemType::Gold, kMax}, {ItemType::Hint, kMax}}));
    EXPECT_EQ(Saved(), pm.GetProfile());
}

TEST_F(PurchaseTest, TheRefillTakesItsPriceFromTheTableAndFillsTheHearts) {
    PlayerManager pm(dir.path());
    pm.GetProfile().Heart = 1;
    // Holding exactly the price makes the 0 afterwards show that the full amount from the table
    // was taken.
    pm.GetProfile().Gold = Constant::REFILL_HEART_PRICE;
    ASSERT_TRUE(pm.Buy(GoldPrice(Constant::REFILL_HEART_PRICE), {{ItemType::RefillHeart, 1}}));
    EXPECT_EQ(pm.GetCurrentGold(), 0);
    EXPECT_EQ(pm.GetCurrentHeart(), pm.GetMaxHeart());
    EXPECT_EQ(Saved().Heart, pm.GetMaxHeart());
}

TEST_F(PurchaseTest, AFailedSaveTakesTheTradeBackAndIsReported) {
    // The save folder does not exist, so the trade can be paid for but not written. The failure
    // therefore comes from the save and not from an earlier check.
    PlayerManager pm(dir / "no" / "such" / "folder");
    pm.GetProfile().Gold = 500;
    const Profile before = pm.GetProfile();
    LogCapture log;
    const PurchaseResult result = pm.Buy(GoldPrice(100), {{ItemType::Bomb, 1}});
    EXPECT_EQ(result.refusal, PurchaseRefusal::SaveFailed);
    EXPECT_FALSE(result.ok());
    // Both sides of the trade are undone: the gold is back at 500 and the Bomb is gone, so memory
    // does not hold a trade that the disk lacks.
    EXPECT_EQ(pm.GetProfile(), before);
    EXPECT_TRUE(log.Contains("error: Save failed")) << log.Text();

    // A player kept in memory only has nothing to save: the trade stands.
    PlayerManager memoryOnly{std::filesystem::path{}};
    memoryOnly.GetProfile().Gold = 500;
    // The same trade as above now succeeds. With an empty path there is no save that could fail,
    // so 500 - 100 leaves 400 gold and the Bomb stays.
    EXPECT_TRUE(memoryOnly.Buy(GoldPrice(100), {{ItemType::Bomb, 1}}));
    EXPECT_EQ(memoryOnly.GetCurrentGold(), 400);
    EXPECT_EQ(memoryOnly.GetCurrentItemAmount(ItemType::Bomb), 1);
}

}  // namespace
