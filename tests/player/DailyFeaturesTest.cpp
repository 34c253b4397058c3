/*
 * Checks the features tied to the calendar day: the challenge list, the reward streak and the
 * daily spin, along with their page, their saves and the heart countdown. The table tests call the
 * static generators directly, under fixed seeds where they draw. The fixture tests drive a
 * PlayerManager over a temporary folder while a fake clock decides what day it is, and a restart
 * builds a second manager from what the first had saved. Asking for the challenge list does more
 * than read: it draws the day's list and brings the day's flags up to date, so where a test asks
 * for it matters.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "common/TempDir.h"
#include "player/DailyChallenge.h"
#include "player/PlayerManager.h"
#include "player/SaveFormat.h"
#include "utils/Log.h"
#include "utils/RandomUtils.h"

using namespace Mahjong;
using Mahjong::Testing::TempDir;
using com::tarnwick::utils::SeedAllGenerators;

namespace {

// The tests count from 9:00 on 10 March, and several expect literal dates based on it: seven days
// on is the 17th, and fourteen hours on is still the 10th.
const DateTime kDay1 = DateTime::FromCivil(2026, 3, 10, 9);

// Seven days of rewards, each told apart by its gold.
const std::vector<ItemBundle> kRewards = {
    {{ItemType::Gold, 10}}, {{ItemType::Gold, 20}, {ItemType::Hint, 1}}, {{ItemType::Gold, 30}},
    {{ItemType::Gold, 40}}, {{ItemType::Gold, 50}, {ItemType::Hint, 1}}, {{ItemType::Gold, 60}},
    {{ItemType::Gold, 70}, {ItemType::Bomb, 2}},
};

// Seeds the generators, then builds a manager that reads the fake clock. Draws therefore repeat
// from run to run, which the tests comparing one day's list with the next rely on.
class DailyTest : public ::testing::Test {
protected:
    DailyTest() : clock(kDay1) {
        SeedAllGenerators(7);
        pm = std::make_unique<PlayerManager>(dir.path());
    }
    // The new manager is built before the old one is destroyed, so it sees just what had reached
    // the folder by then. A check after this call is a check of the save.
    void restart() { pm = std::make_unique<PlayerManager>(dir.path()); }
    // Keeps the time of day, so a step from 9:00 lands at 9:00 and crosses exactly one midnight
    // per day.
    void nextDay(int days = 1) { clock->Advance(TimeSpan::FromDays(days)); }
    // The win is credited to the level set as current, so the level has to be set first.
    void winLevel(std::int32_t level, std::int32_t stars) {
        pm->SetCurrentPlayingLevel(level);
        pm->ProcessWinCurrentLevel(stars);
    }
    // The order of the kinds depends on the draw, so tests look a kind up instead of assuming its
    // place. The lookup itself makes the day's list if there is none yet. Callers cast the result
    // to an unsigned index, so a kind that is not in the list (-1) must not be used that way.
    std::int32_t position(ChallengeType type) {
        const auto& list = pm->GetCurrentChallenges();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].challengeType == type) return static_cast<std::int32_t>(i);
        return -1;
    }
    // Claims today's reward and gives its gold.
    std::int32_t claimReward(bool video = false) {
        // This must come before the claim, since a claimed reward is no longer on offer. It also
        // means the helper fits only days when a reward is due; refused claims are tested by
        // calling the manager directly.
        EXPECT_TRUE(pm->CheckShowDailyReward());
        return pm->ClaimDailyReward(video, kRewards).Get(ItemType::Gold);
    }

    // The order of these members matters: the folder and the clock have to exist before the
    // manager is built, and they outlive it, because members are destroyed in reverse.
    TempDir dir;
    ScopedFakeClock clock;
    std::unique_ptr<PlayerManager> pm;
};

}  // namespace

// ---- Tables.

TEST(DailyChallengeTables, TextsPutTheTargetIn) {
    struct Case {
        ChallengeType type;
        std::int32_t tier;
        std::string text;
    } cases[] = {
        {ChallengeType::MatchTile, 1, "Match 20 tiles"},
        {ChallengeType::RescueBear, 2, "Rescue 20 gummy bears"},
        {ChallengeType::MatchGoldTile, 0, "Match 5 golden tiles"},
        {ChallengeType::PackSuitcase, 1, "Pack 6 honey bag"},
        {ChallengeType::CollectStars, 2, "Collect 21 stars"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DailyChallenge::GetChallengeText(c.type, DailyChallenge::Target(c.type, c.tier)), c.text);
    // A value outside the enum gives an empty text, and tier 3, one past the last, gives a target
    // of 0.
    EXPECT_EQ(DailyChallenge::GetChallengeText(static_cast<ChallengeType>(9), 3), "");
    EXPECT_EQ(DailyChallenge::Target(ChallengeType::MatchTile, 3), 0);
}

TEST(DailyChallengeTables, RewardsHoldDifferentEntriesOfTheirTier) {
    SeedAllGenerators(3);
    // The number of entries for tiers 0, 1 and 2.
    const std::size_t sizes[] = {2, 3, 5};
    for (int round = 0; round < 200; ++round) {
        for (std::int32_t tier = 0; tier < 3; ++tier) {
            const ItemBundle reward = DailyChallenge::GenerateRewards(tier);
            ASSERT_EQ(reward.Count(), sizes[tier]) << tier;
            for (const auto& [type, n] : reward) {
                // Gold grows with the tier as 5, 20, 100. Other items come singly in tier 0 and by
                // threes above it, so a tier 1 hint must read 3.
                const std::int32_t expected = type == ItemType::Gold
                                                  ? std::array{5, 20, 100}[static_cast<std::size_t>(tier)]
                                                  : (tier == 0 ? 1 : 3);
                EXPECT_EQ(n, expected) << ItemTypeName(type) << " tier " << tier;
                EXPECT_TRUE(DailyChallenge::RewardPool(tier).Contains(type));
            }
        }
    }
    // A seed draws the same rewards again.
    SeedAllGenerators(11);
    // The generators are seeded right before both draws; another draw in between would shift the
    // sequence and the two bundles could differ.
    const ItemBundle first = DailyChallenge::GenerateRewards(2);
    SeedAllGenerators(11);
    EXPECT_EQ(DailyChallenge::GenerateRewards(2), first);
}

TEST(DailyChallengeTables, KindsOpenWithTheUnlockedLevels) {
    // The pairs stand on either side of an unlock: golden tiles are closed at 23 levels and open
    // at 30, suitcases closed at 121 and open at 130.
    struct Case {
        std::int32_t levels;
        bool gold, suitcase;
    } cases[] = {{0, false, false}, {23, false, false}, {30, true, false}, {121, true, false}, {130, true, true}};
    for (const auto& c : cases) {
        SeedAllGenerators(static_cast<std::uint64_t>(c.levels));
        std::set<ChallengeType> seen;
        // Many lists are drawn because one holds three kinds and may leave out a kind that is
        // open. The seed is fixed per case, so the outcome does not change between runs.
        for (int i = 0; i < 300; ++i) {
            const auto list = DailyChallenge::GenerateChallenges(c.levels);
            ASSERT_EQ(list.size(), 3u);
            std::set<ChallengeType> kinds;
            for (std::int32_t tier = 0; tier < 3; ++tier) {
                const auto& item = list[static_cast<std::size_t>(tier)];
                EXPECT_EQ(item.tier, tier);
                EXPECT_EQ(item.target, DailyChallenge::Target(item.challengeType, tier));
                EXPECT_EQ(item.current, 0);
                EXPECT_FALSE(item.claimed);
                kinds.insert(item.challengeType);
            }
            // A set drops repeats, so three members mean that the three tiers got three different
            // kinds.
            EXPECT_EQ(kinds.size(), 3u) << "three different kinds";
            seen.insert(kinds.begin(), kinds.end());
        }
        // Works in both directions: a closed kind must be absent from all 300 lists, and an open
        // one must turn up at least once.
        EXPECT_EQ(seen.count(ChallengeType::MatchGoldTile) == 1, c.gold) << c.levels;
        EXPECT_EQ(seen.count(ChallengeType::PackSuitcase) == 1, c.suitcase) << c.levels;
    }
}

// ---- Challenges through the day.

TEST_F(DailyTest, ThreeChallengesADayKeptAcrossARestartAndReplacedTheNextDay) {
    // A new profile has no list at all until it is first asked for.
    EXPECT_FALSE(pm->GetProfile().currentChallenges.has_value());
    // A copy, so the progress made below does not change what the later list is compared with.
    const auto first = pm->GetCurrentChallenges();
    std::set<ChallengeType> kinds;
    for (const auto& c : first) kinds.insert(c.challengeType);
    // With no levels unlocked just these three kinds are open, so the list holds exactly them and
    // the draw settles their order and tiers.
    EXPECT_EQ(kinds, (std::set<ChallengeType>{ChallengeType::MatchTile, ChallengeType::RescueBear,
                                              ChallengeType::CollectStars}));
    pm->fulfillingChallenge(ChallengeType::MatchTile, 4);
    clock->Advance(TimeSpan::FromHours(14));  // 23:00, the same day
    EXPECT_EQ(pm->GetCurrentChallenges()[static_cast<std::size_t>(position(ChallengeType::MatchTile))].current, 4);
    ASSERT_TRUE(pm->SavePlayerInfo());
    restart();
    EXPECT_EQ(pm->GetCurrentChallenges(), pm->GetCurrentChallenges());
    auto kept = pm->GetCurrentChallenges();
    EXPECT_EQ(kept[static_cast<std::size_t>(position(ChallengeType::MatchTile))].current, 4);
    // Takes the four matched tiles back out, so that everything else in the reloaded list can be
    // compared with the first one in a single step.
    kept[static_cast<std::size_t>(position(ChallengeType::MatchTile))].current = 0;
    EXPECT_EQ(kept, first);

    // Past midnight a finished, unclaimed list gives way to a fresh one.
    pm->fulfillingChallenge(ChallengeType::RescueBear, 500);
    // From 23:00 to 01:00 on the 11th. The 500 rescued bears must not carry over into the new
    // list.
    clock->Advance(TimeSpan::FromHours(2));
    for (const auto& c : pm->GetCurrentChallenges()) {
        EXPECT_EQ(c.current, 0);
        EXPECT_FALSE(c.claimed);
    }
    // The stored value is the date alone: midnight of the 11th, although the clock reads 01:00.
    EXPECT_EQ(pm->GetProfile().lastTimeChallenge, DateTime::FromCivil(2026, 3, 11));
}

TEST_F(DailyTest, PlayAdvancesTheChallengeOfItsKindOnly) {
    pm->fulfillingChallenge(ChallengeType::MatchTile, 2);  // no list yet: nothing counted
    // Draws the list, which must start from zero: the two tiles matched before it existed are not
    // added afterwards.
    pm->GetCurrentChallenges();
    EXPECT_EQ(pm->GetCurrentChallenges()[static_cast<std::size_t>(position(ChallengeType::MatchTile))].current, 0);

    // Stars count as improvement over the level's best: 2 over 0 gives 2, 1 gives nothing, 3 over
    // 2 gives 1, so the challenge ends at 3 and not at 6.
    winLevel(1, 2);  // two stars over none
    winLevel(1, 1);  // fewer than the best: nothing
    winLevel(1, 3);  // one more
    pm->fulfillingChallenge(ChallengeType::MatchGoldTile, 2);  // not among today's kinds
    pm->fulfillingChallenge(ChallengeType::RescueBear, 25);    // past the target still counts
    const auto& list = pm->GetCurrentChallenges();
    EXPECT_EQ(list[static_cast<std::size_t>(position(ChallengeType::CollectStars))].current, 3);
    EXPECT_EQ(list[static_cast<std::size_t>(position(ChallengeType::MatchTile))].current, 0);
    EXPECT_EQ(list[static_cast<std::size_t>(position(ChallengeType::RescueBear))].current, 25);
    for (const auto& c : list) EXPECT_NE(c.challengeType, ChallengeType::MatchGoldTile);
}

TEST_F(DailyTest, AClaimGrantsOnceEvenAcrossARestart) {
    // Also draws the day's list, which has to exist before progress is reported below.
    const std::int32_t at = position(ChallengeType::RescueBear);
    const auto tier = pm->GetCurrentChallenges()[static_cast<std::size_t>(at)].tier;
    EXPECT_EQ(pm->CountClaimableChallenges(), 0);
    // Twenty bears are the target of the highest tier, so the challenge is finished whichever tier
    // it was drawn in.
    pm->fulfillingChallenge(ChallengeType::RescueBear, 20);
    EXPECT_EQ(pm->CountClaimableChallenges(), 1);

    // A copy of the profile as it stood, so that the reward can be checked as a difference.
    const Profile before = pm->GetProfile();
    const ItemBundle reward = pm->ClaimChallengeReward(at);
    EXPECT_EQ(reward.Count(),
              static_cast<std::size_t>(DailyChallenge::maxRewardPerTier[static_cast<std::size_t>(tier)]));
    // The contents are drawn, so the check follows whatever came. Gold and the other items are
    // read through different getters.
    for (const auto& [type, n] : reward) {
        if (type == ItemType::Gold)
            EXPECT_EQ(pm->GetCurrentGold(), before.Gold + n);
        else
            EXPECT_EQ(pm->GetCurrentItemAmount(type), before.GetItemAmount(type) + n);
    }
    EXPECT_EQ(pm->CountClaimableChallenges(), 0);

    // The refused claim is compared on the whole profile, so a stray change to any compared field
    // shows up, not just a second payment.
    const Profile granted = pm->GetProfile();
    EXPECT_TRUE(pm->ClaimChallengeReward(at).Empty());
    EXPECT_EQ(pm->GetProfile(), granted);
    // Nothing in this test calls a save, so the claim has to have written itself to disk for the
    // next line to hold.
    restart();  // the claim was saved
    EXPECT_TRUE(pm->GetCurrentChallenges()[static_cast<std::size_t>(at)].claimed);
    EXPECT_TRUE(pm->ClaimChallengeReward(at).Empty());
    EXPECT_EQ(pm->GetProfile().Gold, granted.Gold);
    // The positions just outside a list of three are refused without a reward.
    for (std::int32_t bad : {-1, 3}) EXPECT_TRUE(pm->ClaimChallengeReward(bad).Empty());
}

TEST_F(DailyTest, TheBadgeCountsFinishedChallengesAndAPendingSpin) {
    pm->GetCurrentChallenges();
    EXPECT_EQ(pm->CountClaimableChallenges(), 0);
    pm->fulfillingChallenge(ChallengeType::MatchTile, 30);
    pm->fulfillingChallenge(ChallengeType::CollectStars, 30);
    EXPECT_EQ(pm->CountClaimableChallenges(), 2);
    // Two challenges are finished; claiming one takes it out of the count and leaves the other.
    pm->ClaimChallengeReward(position(ChallengeType::MatchTile));
    EXPECT_EQ(pm->CountClaimableChallenges(), 1);
}

// ---- The reward streak.

TEST_F(DailyTest, TheStreakGoesDayByDayAndWrapsAfterDaySeven) {
    for (std::int32_t day = 0; day < 7; ++day) {
        // Before the first claim there is no streak and the index reads INT64_MAX. After that it
        // is the zero-based day of the streak, so the second day reads 1.
        EXPECT_EQ(pm->GetCurrentDailyRewardIndex(), day == 0 ? INT64_MAX : day);
        EXPECT_EQ(claimReward(), kRewards[static_cast<std::size_t>(day)].Get(ItemType::Gold)) << day;
        EXPECT_FALSE(pm->CheckShowDailyReward()) << "once a day";
        EXPECT_TRUE(pm->ClaimDailyReward(false, kRewards).Empty());
        nextDay();
    }
    EXPECT_EQ(claimReward(), 10);  // the eighth day is day 1 again
    // Seven days after the 10th: the wrap begins a new streak with its own start day and does not
    // lengthen the old one.
    EXPECT_EQ(pm->GetProfile().dailyRewardStartDay, DateTime::FromCivil(2026, 3, 17));
}

TEST_F(DailyTest, AMissedDayStartsAgainAndAVideoDoubles) {
    EXPECT_EQ(claimReward(), 10);
    nextDay();
    // Looking at the offer does not claim it. The 11th therefore counts as missed, and the claim
    // on the 12th pays day 1 again.
    EXPECT_TRUE(pm->CheckShowDailyReward());  // opened on day 2 without claiming
    nextDay();
    EXPECT_EQ(claimReward(), 10);
    nextDay();
    nextDay();
    nextDay();  // two days away
    EXPECT_EQ(claimReward(), 10);
    nextDay();
    const Profile before = pm->GetProfile();
    // The day after a restarted streak is its day 2, worth 20 gold and 1 hint. The video doubles
    // both entries, to 40 and 2.
    const ItemBundle doubled = pm->ClaimDailyReward(true, kRewards);
    EXPECT_EQ(doubled, (ItemBundle{{ItemType::Gold, 40}, {ItemType::Hint, 2}}));
    EXPECT_EQ(pm->GetCurrentGold(), before.Gold + 40);
    EXPECT_EQ(pm->GetCurrentItemAmount(ItemType::Hint), before.GetItemAmount(ItemType::Hint) + 2);
    EXPECT_EQ(kRewards[1].Get(ItemType::Gold), 20) << "the day's own bundle is untouched";
}

// ---- The spin.

TEST_F(DailyTest, ABetterStarEarnsOneSpinForTheDay) {
    // Asked for first so that the day's flags are settled before the win, as when the home screen
    // comes first. The end of this test tries the opposite order.
    pm->GetCurrentChallenges();
    winLevel(1, 2);
    EXPECT_TRUE(pm->checkCanSpin());
    pm->claimSpin();
    EXPECT_FALSE(pm->checkCanSpin());
    winLevel(2, 3);
    EXPECT_FALSE(pm->checkCanSpin()) << "one spin a day";
    nextDay();
    // The new day clears yesterday's used spin but does not hand out another: a better star has to
    // be won first.
    pm->GetCurrentChallenges();
    EXPECT_FALSE(pm->checkCanSpin());
    winLevel(2, 3);  // no better than before
    EXPECT_FALSE(pm->checkCanSpin());
    // A star won past midnight before the home screen looks still earns today's spin.
    nextDay();
    // The win comes before the new day's list is asked for. If that later request cleared the flag
    // this win had set, the last check would fail.
    winLevel(3, 1);
    pm->GetCurrentChallenges();
    EXPECT_TRUE(pm->checkCanSpin());
}

TEST(DailySpinPrizes, EveryPrizeIsReachableWithASeed) {
    std::set<int> reached;
    // Stops as soon as the eight positions have been seen, and gives up after 64 seeds so that an
    // unreachable prize fails the test instead of looping on.
    for (std::uint64_t seed = 0; seed < 64 && reached.size() < 8; ++seed) {
        SeedAllGenerators(seed);
        const int at = DailySpin::DrawPrizePosition();
        ASSERT_GE(at, 0);
        ASSERT_LT(at, 8);
        reached.insert(at);
    }
    EXPECT_EQ(reached.size(), 8u);
    EXPECT_EQ(DailySpin::PrizeAt(0), (ItemBundle{{ItemType::Gold, 20}}));
    EXPECT_EQ(DailySpin::PrizeAt(3), (ItemBundle{{ItemType::Hint, 1}}));
    EXPECT_EQ(DailySpin::PrizeAt(6), (ItemBundle{{ItemType::Gold, 200}}));
    EXPECT_EQ(DailySpin::PrizeAt(7), (ItemBundle{{ItemType::Shuffle, 1}}));
    // Positions run from 0 to 7, and the first one past the end gives an empty prize.
    EXPECT_TRUE(DailySpin::PrizeAt(8).Empty());
}

// ---- The clock of a real phone.

TEST_F(DailyTest, ATripToAnotherZoneMovesNoHeartCountdown) {
    clock->SetUtcOffset(TimeSpan::FromHours(9));
    pm->Init();
    ASSERT_TRUE(pm->ConsumeHeart());
    pm->ActivateInfHeart(1);
    const TimeSpan unlimited = pm->GetRemainTimeInfiniteHeart();
    // The unlimited time has been measured, and its end is now overwritten so that the ordinary
    // countdown can be checked apart from it.
    pm->GetProfile().InfiniteHeartEndTime = DateTime::Never();
    pm->GetHeartSystem().UpdateHeartEverySecond();
    EXPECT_EQ(pm->GetHeartSystem().GetRemainedTime(), TimeSpan::FromMinutes(30));

    // From UTC+9 to UTC-5. No time has passed, so the countdown must still show the full 30
    // minutes. A countdown kept in local time would be off by the fourteen hours.
    clock->SetUtcOffset(-TimeSpan::FromHours(5));  // fourteen hours back on the wall clock
    pm->GetHeartSystem().UpdateHeartEverySecond();
    EXPECT_EQ(pm->GetHeartSystem().GetRemainedTime(), TimeSpan::FromMinutes(30));
    // Half an hour that really passes brings back the one heart used.
    clock->Advance(TimeSpan::FromMinutes(30));
    pm->GetHeartSystem().UpdateHeartEverySecond();
    EXPECT_EQ(pm->GetCurrentHeart(), pm->GetMaxHeart());

    // Activated in one zone and read in another, eight hours apart. The remainder must equal the
    // one measured at the first activation, where the zone did not change.
    pm->ActivateInfHeart(1);
    clock->SetUtcOffset(TimeSpan::FromHours(3));
    EXPECT_EQ(pm->GetRemainTimeInfiniteHeart(), unlimited);
}

TEST_F(DailyTest, AClockSetBackGrantsNothingASecondTime) {
    const auto challenges = pm->GetCurrentChallenges();
    pm->fulfillingChallenge(challenges[0].challengeType, 100);
    ASSERT_FALSE(pm->ClaimChallengeReward(0).Empty());
    winLevel(1, 3);
    pm->claimSpin();
    ASSERT_EQ(claimReward(), 10);
    nextDay();
    ASSERT_EQ(claimReward(), 20);
    // Taken on the 11th after both claims. This list must survive the readings below and be
    // replaced at the end.
    const auto dayTwo = pm->GetCurrentChallenges();

    // The 10th and then the 8th, both at 8:00. Neither reading may bring a new list, a spin or a
    // reward.
    for (int back : {1, 3}) {
        clock->Set(DateTime::FromCivil(2026, 3, 11, 8) - TimeSpan::FromDays(back));
        EXPECT_EQ(pm->GetCurrentChallenges(), dayTwo) << back;
        EXPECT_FALSE(pm->checkCanSpin()) << back;
        EXPECT_FALSE(pm->CheckShowDailyReward()) << back;
        EXPECT_TRUE(pm->ClaimDailyReward(false, kRewards).Empty()) << back;
    }
    // Set back more than a day, the save's day was taken as that day (a clock once set
    // forward and put right costs no day): the days after it are new days, as they are
    // after a clock set forward.
    clock->Set(DateTime::FromCivil(2026, 3, 9, 22));
    // The save's day is now the 8th, so the 9th is a new day although the calendar has shown later
    // ones. The streak continues with day 3, worth 30, and does not start again.
    EXPECT_NE(pm->GetCurrentChallenges(), dayTwo);
    EXPECT_EQ(claimReward(), 30);
    EXPECT_TRUE(pm->ClaimDailyReward(false, kRewards).Empty()) << "once a day";
}

// The offer made at 23:59:48 on day 3 and taken at 00:00:05: the day it showed is the one
// claimed, and the streak goes on with day 4 the same morning.
TEST_F(DailyTest, AnOfferTakenAfterMidnightGivesTheDayItShowedAndTheStreakGoesOn) {
    ASSERT_EQ(claimReward(), 10);
    nextDay();
    ASSERT_EQ(claimReward(), 20);
    clock->Set(DateTime::FromCivil(2026, 3, 12, 23, 59, 48));
    ASSERT_TRUE(pm->CheckShowDailyReward());
    // The date is kept from the moment of the offer and handed back with the claim. Reading the
    // clock again after midnight would name the 13th and claim day 4 in place of day 3.
    const DateTime offeredFor = Clock::Now().Date();
    EXPECT_EQ(pm->GetDailyRewardIndexOn(offeredFor), 2);
    clock->Advance(TimeSpan::FromSeconds(17));
    const std::int32_t gold = pm->GetCurrentGold();
    EXPECT_EQ(pm->ClaimDailyReward(false, offeredFor, kRewards), kRewards[2]);
    EXPECT_EQ(pm->GetCurrentGold(), gold + 30);
    EXPECT_TRUE(pm->ClaimDailyReward(false, offeredFor, kRewards).Empty()) << "once";
    restart();
    EXPECT_EQ(pm->GetProfile().dailyRewardStartDay, DateTime::FromCivil(2026, 3, 10)) << "the streak stands";
    // Days 1 to 3 are marked. The late claim filled the place of the 12th and left the 13th open,
    // which the next claim shows by paying 40.
    EXPECT_EQ(pm->GetProfile().claimedRewardArray, (std::array<bool, 7>{true, true, true, false, false, false, false}));
    EXPECT_EQ(claimReward(), 40) << "day 4 the same morning";
}

// Back on the right day after a clock set back by no more than a day, the day's claims
// still stand; the next day goes on as usual.
TEST_F(DailyTest, AClockSetBackADayAndPutRightGrantsNothingASecondTime) {
    ASSERT_EQ(claimReward(), 10);
    nextDay();
    ASSERT_EQ(claimReward(), 20);
    const auto dayTwo = pm->GetCurrentChallenges();
    // One calendar day back from the 11th. Unlike a longer jump, this does not move the save's
    // day, so on returning to the 11th its reward still counts as claimed.
    clock->Set(DateTime::FromCivil(2026, 3, 10, 8));
    EXPECT_FALSE(pm->CheckShowDailyReward());
    clock->Set(DateTime::FromCivil(2026, 3, 11, 22));
    EXPECT_EQ(pm->GetCurrentChallenges(), dayTwo);
    EXPECT_FALSE(pm->CheckShowDailyReward());
    nextDay();
    EXPECT_NE(pm->GetCurrentChallenges(), dayTwo);
    EXPECT_EQ(claimReward(), 30);
}

// Jumps of the clock, the game started again at each reading: whether that reading is a
// new day (the reward offered, a new challenge list, the spin's flags cleared) and what
// the reward gives then. Nothing is offered twice on one day, and a clock once set forward
// and put right locks nothing out for the days it jumped.
TEST_F(DailyTest, ClockJumpsLoseNoDayAndGrantNothingTwice) {
    // One reading of the clock with the game started afresh. The gold also says whether the day is
    // new, since the rewards in the table are above zero.
    struct Step {
        DateTime at;
        std::int32_t gold;  // the reward's gold when this is a new day, else 0
    };
    const auto at = [](int day, int hour, int minute = 0, int second = 0) {
        return DateTime::FromCivil(2026, 3, day, hour, minute, second);
    };
    // In the first case the 17th breaks the streak and pays 10. Going back seven days pays nothing
    // but makes the 10th the save's day, so the 11th pays 20 and the 12th 30. In the third case
    // the clock goes back a single day, the save stays on the 11th, and that date pays nothing
    // when it comes round again.
    const struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"forward 7 days and back",
         {{at(10, 9), 10}, {at(17, 9), 10}, {at(10, 10), 0}, {at(11, 9), 20}, {at(12, 9), 30}}},
        {"forward 2 days and back", {{at(10, 9), 10}, {at(12, 9), 10}, {at(10, 10), 0}, {at(11, 9), 20}}},
        {"forward 1 day and back",
         {{at(10, 9), 10}, {at(11, 9), 20}, {at(10, 10), 0}, {at(11, 10), 0}, {at(12, 9), 30}}},
        {"back 3 days", {{at(10, 9), 10}, {at(7, 9), 0}, {at(8, 9), 20}, {at(9, 9), 30}}},
        {"back 1 day", {{at(10, 9), 10}, {at(9, 9), 0}, {at(10, 10), 0}, {at(11, 9), 20}}},
        {"within a day", {{at(10, 9), 10}, {at(10, 23), 0}, {at(10, 1), 0}, {at(11, 0, 0, 1), 20}}},
        {"across midnight and back",
         {{at(10, 23, 59, 50), 10},
          {at(11, 0, 0, 10), 20},
          {at(10, 23, 59, 55), 0},
          {at(11, 0, 0, 20), 0},
          {at(12, 9), 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder per case, so that no streak or list leaks from one case into the next. The
        // fixture lends just its clock here.
        TempDir folder;
        for (const Step& step : c.steps) {
            // Labels a failure with day and hour together: the 10th at 9:00 shows as 1009.
            SCOPED_TRACE(step.at.Civil().day * 100 + step.at.Civil().hour);
            clock->Set(step.at);
            // Built after the clock is set and destroyed at the end of the step, so whatever the
            // next step knows has come through the save.
            PlayerManager player(folder.path());
            const bool newDay = step.gold > 0;
            // Has to come before the checks, since it is what moves the save on to a new day. As a
            // copy it also keeps the first challenge's kind and target at hand for the claim
            // below.
            const auto list = player.GetCurrentChallenges();
            // Each day's first challenge is claimed below: a list with it unclaimed is new.
            EXPECT_EQ(!list[0].claimed, newDay) << "a new challenge list";
            EXPECT_EQ(player.GetProfile().claimSpin, !newDay) << "the spin's flags cleared";
            EXPECT_EQ(player.CheckShowDailyReward(), newDay) << "the reward offered";
            EXPECT_EQ(player.ClaimDailyReward(false, kRewards).Get(ItemType::Gold), step.gold);
            // Finishes the first challenge on a new day. On a day already seen it merely adds to a
            // claimed challenge, and the claim that follows must stay empty.
            player.fulfillingChallenge(list[0].challengeType, list[0].target);
            EXPECT_EQ(player.ClaimChallengeReward(0).Empty(), !newDay) << "the first challenge claimed";
            // A new day's spin used, and saved; a day that is not new saves nothing here.
            if (newDay) {
                player.GetProfile().unlockSpin = true;
                player.GetProfile().claimSpin = true;
                ASSERT_TRUE(player.SavePlayerInfo());
            }
        }
    }
}

TEST_F(DailyTest, AClockSetForwardBreaksTheStreakAndGrantsOneDay) {
    ASSERT_EQ(claimReward(), 10);
    nextDay();
    ASSERT_EQ(claimReward(), 20);
    // From the 11th to the 16th. However many days the clock jumps, one reward is paid, and it is
    // day 1 of a new streak.
    nextDay(5);
    EXPECT_EQ(claimReward(), 10) << "the streak starts again";
    EXPECT_FALSE(pm->CheckShowDailyReward());
    winLevel(1, 2);
    pm->GetCurrentChallenges();
    EXPECT_TRUE(pm->checkCanSpin());
    pm->claimSpin();
    clock->Advance(TimeSpan::FromHours(1));
    EXPECT_FALSE(pm->checkCanSpin());
}

TEST_F(DailyTest, CalendarDaysFollowTheLocalDate) {
    // 23:30 in UTC+2 is already the next day there.
    clock->Set(DateTime::FromCivil(2026, 3, 10, 23, 30));
    const auto evening = pm->GetCurrentChallenges();
    // Nothing but the offset changes: 23:30 becomes 01:30 on the 11th, and that alone must bring
    // the new day's list.
    clock->SetUtcOffset(TimeSpan::FromHours(2));
    EXPECT_EQ(clock->Now(), DateTime::FromCivil(2026, 3, 11, 1, 30));
    EXPECT_NE(pm->GetCurrentChallenges(), evening);
    EXPECT_EQ(pm->GetProfile().lastTimeChallenge, DateTime::FromCivil(2026, 3, 11));
}

// ---- The challenges page.

TEST_F(DailyTest, TheLocksFollowTheFirstMapsUnlockedLevels) {
    // The spin opens at 6 levels and the challenges at 12. The text names just the nearest lock,
    // so at 5 it speaks of the spin alone, and at 12 it is empty.
    struct Case {
        std::int32_t unlocked;
        bool challenges, spin;
        const char* lock;
    } cases[] = {
        {5, false, false, "Daily Spin unlocks at level 6."},
        {6, false, true, "Daily challenges unlocks at level 12."},
        {11, false, true, "Daily challenges unlocks at level 12."},
        {12, true, true, ""},
    };
    for (const auto& c : cases) {
        pm->GetProgress().SetUnlockedLevelsOfMap(0, c.unlocked);
        pm->GetCurrentChallenges();
        // A finished challenge and an unused spin are set up in each round, so the badge depends
        // on the locks alone: 0 at 5 levels, 1 at 6 and 11, 2 at 12.
        pm->fulfillingChallenge(ChallengeType::MatchTile, 100);
        pm->GetProfile().unlockSpin = true;
        pm->GetProfile().claimSpin = false;
        const auto page = pm->GetChallengesPage();
        EXPECT_EQ(page.showChallenges, c.challenges) << c.unlocked;
        EXPECT_EQ(page.showSpin, c.spin) << c.unlocked;
        EXPECT_EQ(page.lockText, c.lock) << c.unlocked;
        EXPECT_EQ(page.Badge(), (c.challenges ? 1 : 0) + (c.spin ? 1 : 0)) << c.unlocked;
    }
}

TEST_F(DailyTest, TheSpinEntryOpensOnceThenTellsWhy) {
    pm->GetCurrentChallenges();
    EXPECT_EQ(pm->PressDailySpin(), PlayerManager::SpinPress::CollectAStar);
    winLevel(1, 1);
    EXPECT_EQ(pm->PressDailySpin(), PlayerManager::SpinPress::Spin);
    EXPECT_EQ(pm->PressDailySpin(), PlayerManager::SpinPress::ComeBackTomorrow);
    const std::int32_t gold = pm->GetCurrentGold();
    // No save is called before the restart, so the grant has to write itself to disk. The total
    // must rise by exactly 200, which also leaves no room for a second payment of gold at the
    // start.
    pm->GrantSpinPrize(DailySpin::PrizeAt(6));
    restart();
    EXPECT_EQ(pm->GetCurrentGold(), gold + 200) << "the prize is saved";
    EXPECT_TRUE(pm->GetProfile().claimSpin);
}

// ---- A spin the game did not see to its end.

namespace {

// Gold and every item, by kind.
std::map<ItemType, std::int32_t> holdings(PlayerManager& pm) {
    std::map<ItemType, std::int32_t> h;
    for (int t = 0; t < ITEM_TYPE_COUNT; ++t) h[ItemType(t)] = pm.GetCurrentItemAmount(ItemType(t));
    // Comes after the loop because it replaces whatever the loop stored under gold with the amount
    // from gold's own getter.
    h[ItemType::Gold] = pm.GetCurrentGold();
    return h;
}

// Takes the map by value, so the caller's earlier holdings stay as they were and can be used again
// after the second restart.
std::map<ItemType, std::int32_t> plus(std::map<ItemType, std::int32_t> h, const ItemBundle& prize) {
    for (const auto& [type, n] : prize) h[type] += n;
    return h;
}

}  // namespace

// The wheel's popup opened (the spin used and saved), the game killed before the wheel
// stopped: the next start grants the prize the wheel was turning to, once.
TEST_F(DailyTest, ASpinCutShortIsGrantedOnceAtTheNextStart) {
    for (int seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        SeedAllGenerators(static_cast<std::uint64_t>(seed));
        // There is one spin a day, so each round needs a day of its own.
        nextDay();
        winLevel(1, seed % 3 + 1);
        // Forgets the best stars, so that the next round's win is an improvement again. The rounds
        // win 2, 3, 1 and 2 stars; without this the single star of the third would earn no spin.
        pm->GetProgress().collectedStarsEachLevel = IntMap{};
        pm->GetCurrentChallenges();
        const auto before = holdings(*pm);
        ASSERT_EQ(pm->PressDailySpin(), PlayerManager::SpinPress::Spin);
        // The prize is settled when the spin is pressed, not when the wheel stops, which is why it
        // can be known here and saved before it is granted.
        const int position = pm->PendingSpinPosition();
        ASSERT_GE(position, 0);
        const ItemBundle prize = DailySpin::PrizeAt(position);
        EXPECT_EQ(holdings(*pm), before) << "nothing before the wheel stops";
        ASSERT_TRUE(pm->Save());  // the home screen's save as the popup opens

        restart();  // the wheel never stopped
        EXPECT_EQ(holdings(*pm), plus(before, prize));
        EXPECT_EQ(pm->PendingSpinPosition(), -1);
        EXPECT_TRUE(pm->GetProfile().claimSpin);
        EXPECT_EQ(pm->PressDailySpin(), PlayerManager::SpinPress::ComeBackTomorrow);
        // The first restart granted the prize. If it had not also saved that nothing is pending
        // any more, this one would pay it again.
        restart();
        EXPECT_EQ(holdings(*pm), plus(before, prize)) << "never twice";
    }
}

// The wheel that stops grants its prize and leaves nothing pending for the next start.
TEST_F(DailyTest, ASpinSeenToItsEndLeavesNothingPending) {
    winLevel(1, 1);
    pm->GetCurrentChallenges();
    const auto before = holdings(*pm);
    ASSERT_EQ(pm->PressDailySpin(), PlayerManager::SpinPress::Spin);
    // Saved while the prize is still pending. The grant below must therefore replace this save;
    // clearing the pending prize in memory alone would pay it twice after the restart.
    ASSERT_TRUE(pm->SavePlayerInfo());
    const ItemBundle prize = DailySpin::PrizeAt(pm->PendingSpinPosition());
    pm->GrantSpinPrize(prize);
    EXPECT_EQ(holdings(*pm), plus(before, prize));
    EXPECT_EQ(pm->PendingSpinPosition(), -1);
    restart();
    EXPECT_EQ(holdings(*pm), plus(before, prize));
}

// The pending prize in the save: kept to the byte, none in a save that lacks it, and
// refused when it is not a prize of the wheel.
TEST(DailySpinSave, ThePendingPrizeIsSavedReadAsNoneWhenMissingAndCheckedAgainstTheWheel) {
    using ojson = nlohmann::ordered_json;
    namespace SF = SaveFormat;
    // The ordered form of the JSON type keeps the keys in the order they were read, so an edited
    // document differs from the saved one just where the test changed it.
    const auto bytes = [](const ojson& d) {
        const auto b = ojson::to_bson(d);
        return std::string(b.begin(), b.end());
    };
    // Used after editing a save by hand, so that the decoder is tested on the changed record and
    // not on a seal that no longer matches.
    const auto resealed = [&](const ojson& d) {
        const auto sealed = SF::Reseal(bytes(d));
        return sealed ? *sealed : std::string();
    };
    Profile p;
    p.pendingSpinPrize = DailySpin::PrizeAt(6);
    const auto back = SF::DecodeProfile(SF::Encode(p));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pendingSpinPrize, (ItemBundle{{ItemType::Gold, 200}}));

    ojson doc = ojson::from_bson(SF::Encode(p));
    // The field is taken out of both parts of the record that mention it, so the two still agree
    // with each other.
    doc["record"]["fields"].erase("pendingSpinPrize");
    doc["record"]["values"].erase("pendingSpinPrize");
    const auto older = SF::DecodeProfile(resealed(doc));
    ASSERT_TRUE(older) << "a save of a game without the field";
    EXPECT_TRUE(older->pendingSpinPrize.Empty());

    // Each bundle fails in its own way. The pair is notable because 20 gold alone is the prize at
    // position 0: it is the second entry that makes it no prize of the wheel.
    const struct {
        const char* what;
        ItemBundle prize;
    } bad[] = {
        {"a count the wheel has not", {{ItemType::Gold, 1000000}}},
        {"an item the wheel has not", {{ItemType::Bee, 1}}},
        {"two prizes", {{ItemType::Gold, 20}, {ItemType::Bomb, 1}}},
        {"a negative count", {{ItemType::Hint, -1}}},
    };
    for (const auto& c : bad) {
        Profile q;
        q.pendingSpinPrize = c.prize;
        std::string error;
        EXPECT_FALSE(SF::DecodeProfile(SF::Encode(q), &error)) << c.what;
        // The error has to name the field; a refusal for an unrelated reason would otherwise pass
        // as well.
        EXPECT_NE(error.find("pendingSpinPrize"), std::string::npos) << error;
    }
}
