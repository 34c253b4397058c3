/*
 * Checks the time and conversion helpers with hand-made input instead of real time. A Timer moves
 * when Update() is given the seconds passed and reports through its callbacks, so the tests
 * collect the calls and count them. The calendar functions run under a fake clock, which makes
 * their results exact.
 */
#include <gtest/gtest.h>

#include <vector>

#include "player/TimeUtils.h"

using namespace Mahjong;
using namespace Brask::Server::utils;
using namespace Brask::Utility;

TEST(Timer, CountsDownAndFinishesOnce) {
    Timer timer(2.0f);
    std::vector<float> updates, percentages;
    int finished = 0;
    timer.OnUpdate = [&](float t) { updates.push_back(t); };
    timer.OnUpdatePercentage = [&](float p) { percentages.push_back(p); };
    timer.OnFinished = [&] { ++finished; };
    timer.Update(0.5f);  // not started: nothing
    EXPECT_TRUE(updates.empty());
    timer.StartTimer();
    EXPECT_TRUE(timer.IsStart());
    timer.Update(0.5f);
    // 2.0 - 0.5 leaves 1.5 seconds, which is 0.75 of the duration.
    EXPECT_FLOAT_EQ(updates.back(), 1.5f);
    EXPECT_FLOAT_EQ(percentages.back(), 0.75f);
    // 1.5 - 1.75 gives -0.25. OnUpdate receives that raw value, while the percentage stops at 0.
    timer.Update(1.75f);
    EXPECT_FLOAT_EQ(updates.back(), -0.25f);  // the last frame may overshoot
    EXPECT_FLOAT_EQ(percentages.back(), 0.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(timer.IsStart());
    // The timer stopped itself on finishing, so further updates reach none of the callbacks.
    timer.Update(1.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(updates.size(), 2u);
}

TEST(Timer, NonPositiveDurationRunsOneSecondAndStopIsSilent) {
    for (float d : {0.0f, -3.0f}) {
        Timer timer(d);
        EXPECT_FLOAT_EQ(timer.Duration(), 1.0f);
    }
    Timer timer(5.0f);
    int calls = 0;
    timer.OnUpdate = [&](float) { ++calls; };
    timer.OnFinished = [&] { ++calls; };
    timer.OnUpdatePercentage = [&](float) { ++calls; };
    timer.StartTimer();
    timer.StopTimer();
    // Long enough to finish the timer if it were still running; stopping must neither update nor
    // finish it.
    timer.Update(10.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(timer.Remaining(), 0.0f);
}

TEST(SimpleTimeSpan, TextLeavesOutZeroParts) {
    EXPECT_EQ((SimpleTimeSpan{1, 0, 5, 0}.ToString()), "1 days 5 minutes");
    EXPECT_EQ((SimpleTimeSpan{0, 0, 0, 0}.ToString()), "");
    EXPECT_EQ((SimpleTimeSpan{0, 2, 0, 9}.ToString()), "2 hours 9 seconds");
    EXPECT_EQ((SimpleTimeSpan{0, 0, 0, 1}.ToString()), "1 seconds");
    // The 61 seconds carry over into 1 minute and 1 second.
    const auto span = TimeSpan::FromDays(3) + TimeSpan::FromHours(4) + TimeSpan::FromSeconds(61);
    const SimpleTimeSpan parts = DateTimeUtils::ToSimpleTimeSpan(span);
    EXPECT_EQ(parts, (SimpleTimeSpan{3, 4, 1, 1}));
    EXPECT_EQ(parts.ToTimeSpan(), span);
}

TEST(DateTimeUtils, MillisecondsCountFromTheStartOfTheCalendar) {
    // A tick is 100 ns, so 12'345 ticks are 1.2345 ms past noon. The count of milliseconds keeps
    // the 1 and drops the rest.
    ScopedFakeClock clock(DateTime::FromCivil(2026, 3, 10, 12) + TimeSpan::FromTicks(12'345));
    const std::int64_t now = DateTimeUtils::currentTimeMillis();
    EXPECT_EQ(now, DateTime::FromCivil(2026, 3, 10, 12).ticks / 10'000 + 1);
    EXPECT_EQ(DateTimeUtils::getDateTime(now), DateTime::FromCivil(2026, 3, 10, 12) + TimeSpan::FromMilliseconds(1));
    // From the 8th at 13:00 to the 10th at noon are 47 hours, which count as one whole day.
    EXPECT_EQ(DateTimeUtils::getSubDay(DateTime::FromCivil(2026, 3, 8, 13).ticks / 10'000), 1);
    // Just under two days ahead: cut toward zero.
    EXPECT_EQ(DateTimeUtils::getSubDay(DateTime::FromCivil(2026, 3, 12, 12).ticks / 10'000), -1);
    EXPECT_EQ(DateTimeUtils::getNow(), clock->Now());
}

TEST(ConvertUtils, LooseConversions) {
    EXPECT_EQ(ConvertUtils::toInt(std::string()), 0);
    // No value at all and a type without a conversion both give -1, whereas empty text gives 0.
    EXPECT_EQ(ConvertUtils::toInt(std::monostate{}), -1);
    EXPECT_EQ(ConvertUtils::toInt(std::string(" -42 ")), -42);
    EXPECT_EQ(ConvertUtils::toInt(std::int32_t{7}), 7);
    EXPECT_EQ(ConvertUtils::toInt(2.5), -1);
    EXPECT_THROW(ConvertUtils::toInt(std::string("12abc")), std::invalid_argument);
    // Digits alone, but above the int limit of 2147483647; toLong takes the same text.
    EXPECT_THROW(ConvertUtils::toInt(std::string("99999999999")), std::out_of_range);
    EXPECT_EQ(ConvertUtils::toLong(std::string("99999999999")), 99'999'999'999);
    EXPECT_EQ(ConvertUtils::toLong(std::int64_t{-5}), -5);
    EXPECT_EQ(ConvertUtils::toLong(std::string()), 0);
    EXPECT_FLOAT_EQ(ConvertUtils::toFloat(std::string("1.25")), 1.25f);
    EXPECT_FLOAT_EQ(ConvertUtils::toFloat(std::monostate{}), -1.0f);
    EXPECT_FLOAT_EQ(ConvertUtils::toFloat(0.5f), 0.5f);
    EXPECT_EQ(ConvertUtils::tostring(std::monostate{}), "");
    EXPECT_EQ(ConvertUtils::tostring(std::int32_t{-3}), "-3");
    // 2 to the power of 40 needs more than 32 bits, so a narrowing on the way would show.
    EXPECT_EQ(ConvertUtils::tostring(std::int64_t{1} << 40), "1099511627776");
    EXPECT_EQ(ConvertUtils::tostring(0.1), "0.1");
    EXPECT_EQ(ConvertUtils::tostring(std::string("x")), "x");
    // A bool has no text form here and comes out empty, like a missing value.
    EXPECT_EQ(ConvertUtils::tostring(true), "");
}
