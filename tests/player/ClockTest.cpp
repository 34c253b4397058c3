/*
 * Checks the calendar arithmetic on ticks and time spans, then the process-wide clock that the
 * rest of the code reads through static calls. The date tests are pure computation. The clock
 * tests swap in a substitute and must put the earlier clock back, because that installed clock is
 * shared by later tests.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "utils/Clock.h"

using namespace Mahjong;

TEST(Clock, CalendarDatesMatchKnownTickCounts) {
    // Tick counts of the platform's date-time for these local dates.
    EXPECT_EQ(DateTime::FromCivil(1, 1, 1).ticks, 0);
    EXPECT_EQ(DateTime::FromCivil(2000, 1, 1).ticks, 630'822'816'000'000'000);
    EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).ticks, 621'355'968'000'000'000);
    // A second holds 10,000,000 ticks, so adding 9,999,999 to the last whole second of year 9999
    // lands exactly on the largest tick.
    EXPECT_EQ(DateTime::FromCivil(9999, 12, 31, 23, 59, 59).ticks + 9'999'999, DateTime::MaxTicks);
    const CivilTime leap{2024, 2, 29, 23, 59, 58};
    EXPECT_EQ(DateTime::FromCivil(2024, 2, 29, 23, 59, 58).Civil(), leap);
    EXPECT_EQ((DateTime::FromCivil(2024, 2, 28, 12) + TimeSpan::FromDays(1)).Civil().day, 29);
    EXPECT_EQ((DateTime::FromCivil(2023, 2, 28, 12) + TimeSpan::FromDays(1)).Civil().month, 3);
}

TEST(Clock, DateCutsToMidnightAndArithmeticStaysInTheCalendar) {
    const DateTime t = DateTime::FromCivil(2026, 5, 17, 23, 59, 59);
    EXPECT_EQ(t.Date(), DateTime::FromCivil(2026, 5, 17));
    EXPECT_EQ(DateTime::MaxValue() + TimeSpan::FromDays(10), DateTime::MaxValue());
    // Sums past either end clamp rather than wrap, even for a day count far too large to express
    // in ticks.
    EXPECT_EQ(DateTime::FromCivil(2026, 1, 1) + TimeSpan::FromDays(INT64_MAX), DateTime::MaxValue());
    EXPECT_EQ(DateTime::FromCivil(2026, 1, 1) - TimeSpan::FromDays(1'000'000), DateTime::Never());
    EXPECT_EQ((t - DateTime::FromCivil(2026, 5, 16)).Days(), 1);
    // The gap is minus 1 day 23:59:59; rounding down would give -2.
    EXPECT_EQ((DateTime::FromCivil(2026, 5, 16) - t).Days(), -1);  // cut toward zero
}

TEST(Clock, SystemClockReadsLocalTime) {
    const DateTime now = SystemClock{}.Now();
    const std::time_t secs = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&secs, &local);
    // The C library counts years from 1900 and months from 0, hence the two corrections.
    const DateTime expected = DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                                  local.tm_min, local.tm_sec);
    EXPECT_LT(std::llabs((now - expected).WholeSeconds()), 5);
}

TEST(Clock, FakeClockIsSeenByTheWholeCoreAndRestored) {
    const DateTime before = Clock::Now();
    {
        ScopedFakeClock fake(DateTime::FromCivil(2030, 6, 1, 8));
        EXPECT_EQ(Clock::Now(), DateTime::FromCivil(2030, 6, 1, 8));
        fake->Advance(TimeSpan::FromMinutes(90));
        // 08:00 plus 90 minutes is 09:30, so the hour reads 9.
        EXPECT_EQ(Clock::Now().Civil().hour, 9);
    }
    EXPECT_LT(std::llabs((Clock::Now() - before).WholeSeconds()), 60);
}

namespace {

// A clock whose local reading is taken a moment after its UTC reading, as two reads of
// the device's clock are.
class SkewedClock final : public IClock {
public:
    SkewedClock(TimeSpan offset, TimeSpan skew) : offset_(offset), skew_(skew) {}
    DateTime Now() const override { return utc_ + offset_ + skew_; }
    DateTime UtcNow() const override { return utc_; }

private:
    DateTime utc_ = DateTime::FromCivil(2026, 7, 1, 12);
    TimeSpan offset_, skew_;
};

}  // namespace

// The zone's offset is whole minutes, east and west of UTC, in whole, half and
// three-quarter hours, whether the two readings behind it are taken at once or a little
// apart (either way).
TEST(Clock, UtcOffsetIsTheZoneToTheMinuteOnBothSidesOfUtc) {
    const int zones[] = {0,          -5 * 60,  5 * 60,  -3 * 60 - 30, 5 * 60 + 30, -9 * 60 - 30,
                         5 * 60 + 45, 12 * 60 + 45, -12 * 60, 14 * 60,  -45,         1};
    // Each skew stays under half a minute, so rounding to the nearest minute recovers the zone. At
    // -210 minutes with +29 seconds the readings differ by -209:31, which cutting toward zero
    // would turn into -209.
    const TimeSpan skews[] = {TimeSpan::Zero(), TimeSpan::FromMilliseconds(3), -TimeSpan::FromMilliseconds(3),
                              TimeSpan::FromSeconds(29), -TimeSpan::FromSeconds(29)};
    for (const int minutes : zones) {
        const TimeSpan offset = TimeSpan::FromMinutes(minutes);
        {
            ScopedFakeClock fake(DateTime::FromCivil(2026, 7, 1, 12), offset);
            EXPECT_EQ(Clock::UtcOffset(), offset) << minutes << " minutes, fake clock";
        }
        for (const TimeSpan skew : skews) {
            // Install hands back the clock it replaces. The EXPECT below does not leave the test
            // on failure, so the restoring call is still reached.
            const auto previous = Clock::Install(std::make_shared<SkewedClock>(offset, skew));
            EXPECT_EQ(Clock::UtcOffset(), offset) << minutes << " minutes, readings " << skew.ticks << " ticks apart";
            Clock::Install(previous);
        }
    }
}
