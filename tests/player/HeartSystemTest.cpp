#include <gtest/gtest.h>

#include <vector>

#include "player/PlayerManager.h"

using namespace Mahjong;

namespace {

class HeartTest : public ::testing::Test {
protected:
    HeartTest() : pm(std::filesystem::path{}) {}  // in memory: no files

    Profile& profile() { return pm.GetProfile(); }
    HeartSystem& hearts() { return pm.GetHeartSystem(); }
    // Moves the clock on by whole seconds, running the once-a-second pass at each.
    void runSeconds(std::int64_t seconds) {
        for (std::int64_t i = 0; i < seconds; ++i) {
            clock->Advance(TimeSpan::FromSeconds(1));
            hearts().UpdateHeartEverySecond();
        }
    }
    // Moves the clock in one step and makes a single pass, unlike runSeconds, so a long gap is
    // handled at once.
    void jump(TimeSpan by) {
        clock->Advance(by);
        hearts().UpdateHeartEverySecond();
    }

    // Declared before pm so that the fake time is in place when the manager is built and outlives
    // it.
    ScopedFakeClock clock{DateTime::FromCivil(2026, 7, 1, 9)};
    PlayerManager pm;
};

}  // namespace

TEST_F(HeartTest, FullNewProfileShowsNoCountdown) {
    std::vector<int> seen;
    // Subscribed before Init so that a change made by Init or by the passes would show up in the
    // list.
    auto sub = hearts().RemainedSeconds.Subscribe([&](int s) { seen.push_back(s); });
    pm.Init();
    runSeconds(5);
    EXPECT_EQ(hearts().RemainedSeconds.Value(), 0);
    EXPECT_EQ(hearts().ReactiveHeart.Value(), 5);
    EXPECT_EQ(seen, std::vector<int>{0});  // never changed, so told only once
    EXPECT_EQ(profile().LifeChangeTimeStamp(), DateTime::Never());
}

TEST_F(HeartTest, SpendingFromFullStartsTheCountdownAndAHeartComesBackAfterThirtyMinutes) {
    pm.Init();
    ASSERT_TRUE(pm.ConsumeHeart());
    EXPECT_EQ(pm.GetCurrentHeart(), 4);
    EXPECT_EQ(profile().LifeChangeTimeStamp(), clock->Now());
    // The spend sets only the stamp and the heart count here; the pass brings the countdown to 30
    // * 60 = 1800.
    hearts().UpdateHeartEverySecond();
    EXPECT_EQ(hearts().RemainedSeconds.Value(), 1800);
    runSeconds(1);
    EXPECT_EQ(hearts().RemainedSeconds.Value(), 1799);
    // With the second already run, 1799 have passed, one short of the interval. The next pass
    // reaches 1800 exactly and returns the heart.
    runSeconds(1798);
    EXPECT_EQ(pm.GetCurrentHeart(), 4);
    EXPECT_EQ(hearts().RemainedSeconds.Value(), 1);
    runSeconds(1);
    EXPECT_EQ(pm.GetCurrentHeart(), 5);
    EXPECT_EQ(hearts().ReactiveHeart.Value(), 5);
    EXPECT_EQ(hearts().RemainedSeconds.Value(), 0);
}

TEST_F(HeartTest, LaterSpendsDoNotRestartTheCountdown) {
    pm.Init();
    ASSERT_TRUE(pm.ConsumeHeart());
    const DateTime firstStart = clock->Now();
    jump(TimeSpan::FromSeconds(20));
    ASSERT_TRUE(pm.ConsumeHeart());
    jump(TimeSpan::FromSeconds(20));
    ASSERT_TRUE(pm.ConsumeHeart());
    EXPECT_EQ(pm.GetCurrentHeart(), 2);
    EXPECT_EQ(profile().LifeChangeTimeStamp(), firstStart);
    // The spends came at 0, 20 and 40 seconds, but the heart is due 30 minutes after the first,
    // which takes the count from 2 to 3.
    clock->Set(firstStart + TimeSpan::FromMinutes(30));
    hearts().UpdateHeartEverySecond();
    EXPECT_EQ(pm.GetCurrentHeart(), 3);
    EXPECT_EQ(hearts().RemainedSeconds.Value(), 1800);  // a fresh interval from this pass
}

TEST_F(HeartTest, TimeBeyondTheLastWholeIntervalIsDropped) {
    profile().Heart = 3;
    // Writing Heart directly does not start a countdown, so the stamp is set by hand.
    profile().SetLifeChangeTimeStamp(clock->Now());
    clock->Advance(TimeSpan::FromMinutes(45));
    pm.Init();
    EXPECT_EQ(pm.GetCurrentHeart(), 4);
    // 45 minutes hold one whole interval. The other 15 are not credited, so the countdown reads
    // 1800 and not 900.
    EXPECT_EQ(hearts().RemainedSeconds.Value(), 1800);
}

TEST_F(HeartTest, ClosedGameRegainsEveryWholeIntervalUpToTheCap) {
    profile().Heart = 1;
    profile().SetLifeChangeTimeStamp(clock->Now());
    clock->Advance(TimeSpan::FromHours(10));  // the game was closed
    pm.Init();
    // Ten hours make 20 intervals, but only 4 hearts were missing, so the count stops at 5 and the
    // countdown at 0.
    EXPECT_EQ(pm.GetCurrentHeart(), 5);
    EXPECT_EQ(hearts().RemainedSeconds.Value(), 0);

    // A stamp of never (a profile whose hearts were lowered directly) fills up too, without overflow.
    profile().Heart = 0;
    profile().SetLifeChangeTimeStamp(DateTime::Never());
    hearts().UpdateHeartEverySecond();
    EXPECT_EQ(pm.GetCurrentHeart(), 5);
}

TEST_F(HeartTest, ClockSetBackwardsGrantsNothingUntilTimeCatchesUp) {
    pm.Init();
    ASSERT_TRUE(pm.ConsumeHeart());
    const DateTime stamp = clock->Now();
    clock->Set(stamp - TimeSpan::FromHours(2));
    hearts().UpdateHeartEverySecond();
    EXPECT_EQ(pm.GetCurrentHeart(), 4);
    // The stamp now lies two hours ahead, so the wait is those two hours plus the full interval,
    // 9000 seconds. No heart is taken away.
    EXPECT_EQ(hearts().RemainedSeconds.Value(), 2 * 3600 + 1800);
    clock->Set(stamp + TimeSpan::FromMinutes(29));
    hearts().UpdateHeartEverySecond();
    EXPECT_EQ(pm.GetCurrentHeart(), 4);
    clock->Set(stamp + TimeSpan::FromMinutes(30));
    hearts().UpdateHeartEverySecond();
    EXPECT_EQ(pm.GetCurrentHeart(), 5);
}

// A heart spent while the clock stood days ahead, then the clock put right: the countdown
// starts again at once instead of waiting for that day; a clock back by less than a day
// still waits.
TEST_F(HeartTest, AClockOnceSetDaysForwardLocksNoHeartOut) {
    const struct {
        TimeSpan back;
        std::int32_t countdown;  // seconds shown just after the clock is put back
    } cases[] = {
        {TimeSpan::FromDays(7), 1800},
        {TimeSpan::FromDays(2), 1800},
        {TimeSpan::FromHours(23), 23 * 3600 + 1800},
    };
    pm.Init();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.back.TotalSeconds());
        profile().Heart = 5;
        ASSERT_TRUE(pm.ConsumeHeart());
        jump(-c.back);
        EXPECT_EQ(hearts().RemainedSeconds.Value(), c.countdown);
        jump(TimeSpan::FromSeconds(c.countdown - 1));
        EXPECT_EQ(pm.GetCurrentHeart(), 4);
        jump(TimeSpan::FromSeconds(1));
        EXPECT_EQ(pm.GetCurrentHeart(), 5) << "a heart back when the countdown ends";
    }
}

TEST_F(HeartTest, UnlimitedHeartsMakeStartingFreeAndShowTheirRemainingTime) {
    pm.Init();
    profile().Heart = 2;
    ASSERT_TRUE(pm.ActivateInfHeart(1));
    EXPECT_EQ(profile().InfiniteHeartEndTime, clock->Now() + TimeSpan::FromHours(24));
    EXPECT_TRUE(pm.IsInInfiniteHeartTime());
    EXPECT_TRUE(pm.ConsumeHeart());
    EXPECT_EQ(pm.GetCurrentHeart(), 2);
    // Spending left the count at 2 during the unlimited period; checkHeart is what fills it to the
    // cap.
    pm.checkHeart();
    EXPECT_EQ(pm.GetCurrentHeart(), 5);
    hearts().UpdateHeartEverySecond();
    EXPECT_EQ(hearts().RemainedSeconds.Value(), 24 * 3600);

    // A running period is extended from its end, not from now.
    jump(TimeSpan::FromHours(6));
    pm.ActivateInfHeart(1);
    // 18 of the first 24 hours are left after the jump, and the new day makes 42.
    EXPECT_EQ(pm.GetRemainTimeInfiniteHeart(), TimeSpan::FromHours(42));

    // Lands exactly on the end time, which already counts as over.
    jump(TimeSpan::FromHours(42));
    EXPECT_FALSE(pm.IsInInfiniteHeartTime());
    EXPECT_EQ(hearts().RemainedSeconds.Value(), 0);
    // Absurd periods stop at the end of the calendar instead of wrapping into the past.
    pm.ActivateInfHeart(INT32_MAX);
    EXPECT_TRUE(pm.IsInInfiniteHeartTime());
    EXPECT_EQ(profile().InfiniteHeartEndTime, DateTime::MaxValue());
}

TEST_F(HeartTest, HeartOperationsRespectTheCap) {
    profile().Heart = 2;
    EXPECT_TRUE(pm.IncMaxHeart());
    // Raising the cap also fills the hearts, from 2 to the new 6.
    EXPECT_EQ(pm.GetCurrentHeart(), 6);
    EXPECT_EQ(pm.GetMaxHeart(), 6);
    profile().Heart = 1;
    // Adding 0 reports false, while adding 10 reports true even though only 5 fit under the cap.
    EXPECT_FALSE(pm.AddHeart(0));
    EXPECT_EQ(pm.GetCurrentHeart(), 1);
    EXPECT_TRUE(pm.AddHeart(10));
    EXPECT_EQ(pm.GetCurrentHeart(), 6);
    EXPECT_TRUE(pm.isFullHeart());
    profile().Heart = 0;
    EXPECT_FALSE(pm.CanConsumeHeart());
    // With no hearts left, a spend is refused and the count stays at 0 instead of going negative.
    EXPECT_FALSE(pm.ConsumeHeart());
    EXPECT_EQ(pm.GetCurrentHeart(), 0);
    EXPECT_TRUE(pm.RefillHeart());
    EXPECT_EQ(pm.GetCurrentHeart(), 6);
}
