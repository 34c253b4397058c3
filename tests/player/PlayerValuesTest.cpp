// The values screens subscribe to tell every change of gold, hearts and items, whatever
// operation of the player made it, and a new subscriber hears the profile's figures.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "player/PlayerManager.h"

using namespace Mahjong;
using Mahjong::Testing::TempDir;

namespace {

// Fixture with a fixed time and a real save folder, which the cases of a test share.
class PlayerValuesTest : public ::testing::Test {
protected:
    ScopedFakeClock clock{DateTime::FromCivil(2026, 3, 3, 9)};
    TempDir dir{"player-values"};
};

TEST_F(PlayerValuesTest, EveryChangeOfThePlayerIsHeardAtOnce) {
    // A case names one operation and no expected figures: what the subscribers heard is compared
    // with the profile afterwards.
    struct Case {
        const char* what;
        std::function<void(PlayerManager&)> change;
    };
    const Case cases[] = {
        {"gold spent", [](PlayerManager& p) { p.SpendGold(40); }},
        {"a trade",
         [](PlayerManager& p) {
             // One trade moves three values at once: gold from 1000 to 910, hearts from 3 to 5,
             // and two more Bombs.
             p.Buy(GoldPrice(90), {{ItemType::RefillHeart, 1}, {ItemType::Bomb, 2}});
         }},
        {"a bundle granted",
         [](PlayerManager& p) {
             p.AddItemsToProfile({{ItemType::Gold, 500}, {ItemType::AddHeart, 1}});
         }},
        {"an item used", [](PlayerManager& p) { p.ConsumeItem(ItemType::Hint); }},
        {"an item given", [](PlayerManager& p) { p.AddItemToProfile(ItemType::Shuffle, 3); }},
        {"a heart spent", [](PlayerManager& p) { p.ConsumeHeart(); }},
        {"a heart added", [](PlayerManager& p) { p.AddHeart(1); }},
        {"a refill", [](PlayerManager& p) { p.RefillHeart(); }},
        {"the cap raised", [](PlayerManager& p) { p.IncMaxHeart(); }},
        {"unlimited hearts", [](PlayerManager& p) { p.ActivateInfHeart(1); }},
        {"a profile loaded",
         [](PlayerManager& p) {
             // Replaces the whole profile while the subscribers are attached. They have to hear
             // the new figures, such as gold going from 1000 to 7, without subscribing again.
             Profile other;
             other.Gold = 7;
             other.Heart = 1;
             p.SetProfile(other);
         }},
        {"a change written into the profile, then saved",
         [](PlayerManager& p) {
             // Writing through the reference goes around the manager's operations, so the save is
             // the call that has to pass on the new 1011.
             p.GetProfile().Gold += 11;
             p.SavePlayerInfo();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is shared, so this player may load what an earlier case saved. The next three
        // lines set the figures that the first checks depend on.
        PlayerManager player(dir.path());
        player.GetProfile().Gold = 1000;
        player.GetProfile().Heart = 3;
        player.GetProfile().Inventory.Set(ItemType::Hint, 2);
        // No checked figure is -1, so a variable still at -1 shows that its subscriber was not
        // called.
        int gold = -1, heart = -1, cap = -1, infinite = -1, hints = -1, bombs = -1, shuffles = -1;
        PlayerValues& v = player.Values();
        // Holds the subscriptions for the length of the case. It is declared after the variables
        // the callbacks write to, so it is destroyed before them.
        std::vector<Subscription> subs;
        subs.push_back(v.Gold.Subscribe([&](int n) { gold = n; }));
        subs.push_back(v.Heart.Subscribe([&](int n) { heart = n; }));
        subs.push_back(v.MaxHeart.Subscribe([&](int n) { cap = n; }));
        subs.push_back(v.InfiniteHeart.Subscribe([&](int n) { infinite = n; }));
        subs.push_back(v.Item(ItemType::Hint).Subscribe([&](int n) { hints = n; }));
        subs.push_back(v.Item(ItemType::Bomb).Subscribe([&](int n) { bombs = n; }));
        subs.push_back(v.Item(ItemType::Shuffle).Subscribe([&](int n) { shuffles = n; }));
        // A new subscriber hears the figures written into the profile before it came.
        EXPECT_EQ(gold, 1000);
        EXPECT_EQ(heart, 3);
        EXPECT_EQ(hints, 2);
        c.change(player);
        const Profile& p = player.GetProfile();
        EXPECT_EQ(gold, p.Gold);
        EXPECT_EQ(heart, p.Heart);
        EXPECT_EQ(cap, p.MaxHeart);
        // Unlimited hearts are told as 1 or 0, not as the time that remains.
        EXPECT_EQ(infinite, p.isInfiniteHeart() ? 1 : 0);
        EXPECT_EQ(hints, p.GetItemAmount(ItemType::Hint));
        EXPECT_EQ(bombs, p.GetItemAmount(ItemType::Bomb));
        EXPECT_EQ(shuffles, p.GetItemAmount(ItemType::Shuffle));
    }
}

TEST_F(PlayerValuesTest, HeartsBroughtBackByTheRoutineAndTheEndOfUnlimitedHeartsAreHeard) {
    PlayerManager player(dir.path());
    Profile& p = player.GetProfile();
    p.Heart = 2;
    // Starts the countdown for the next heart now, so the steps of the clock below are measured
    // from this moment.
    p.SetLifeChangeTimeStamp(Clock::UtcNow());
    p.InfiniteHeartEndTime = Clock::UtcNow() + TimeSpan::FromSeconds(10);
    player.Init();
    int heart = -1, infinite = -1;
    Subscription h = player.Values().Heart.Subscribe([&](int n) { heart = n; });
    Subscription i = player.Values().InfiniteHeart.Subscribe([&](int n) { infinite = n; });
    EXPECT_EQ(infinite, 1);
    // One second past the end of the unlimited period, yet far short of a heart interval: the flag
    // drops to 0 and the hearts stay at 2.
    clock->Advance(TimeSpan::FromSeconds(11));
    player.GetHeartSystem().UpdateHeartEverySecond();
    EXPECT_EQ(infinite, 0);
    EXPECT_EQ(heart, 2);
    // A full interval on top of the 11 seconds brings back exactly one heart, and the subscriber
    // has to hear it from the routine, as no player operation takes place.
    clock->Advance(HeartSystem::NEXT_HEART_INTERVAL);
    player.GetHeartSystem().UpdateHeartEverySecond();
    EXPECT_EQ(heart, 3);
    EXPECT_EQ(heart, player.GetCurrentHeart());
}

}  // namespace
