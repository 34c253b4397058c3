/*
 * Turns calendar dates into tick counts and back, and answers every request for the time from one
 * shared clock that can be swapped. The conversions go through day numbers counted from 1970,
 * shifted by kUnixEpochDays to the origin of the ticks. A reading copies the installed pointer
 * under the mutex and uses it after the lock is gone, so a clock replaced meanwhile lives until
 * the reading ends.
 */
#include "utils/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace Mahjong {
namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochDays = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years start in March here, which puts the leap day last: 2024-02-29 counts as year 2023 with
    // doy 337 + 28 = 365.
    y -= m <= 2;
    // Division cuts toward zero, so a negative year is lowered by 399 first to land in the era
    // below.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Ymd {
    std::int64_t y;
    unsigned m, d;
};

constexpr Ymd civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing: doe 1460 is the leap day closing year 3, and (1460
    // - 1) / 365 keeps it there, where 1460 / 365 would give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

std::mutex& clockMutex() {
    static std::mutex m;
    return m;
}

// Hands out a reference to the shared pointer itself, so callers hold clockMutex for as long as
// they use it.
std::shared_ptr<const IClock>& installed() {
    static std::shared_ptr<const IClock> clock = std::make_shared<SystemClock>();
    return clock;
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t days =
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixEpochDays;
    return DateTime{days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                    minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond};
}

CivilTime DateTime::Civil() const {
    // The split holds for ticks of zero or more. Tick 0 gives day 0, which becomes -719162 from
    // 1970 and comes back as 0001-01-01.
    const std::int64_t days = ticks / TimeSpan::TicksPerDay;
    const std::int64_t rest = ticks % TimeSpan::TicksPerDay;
    const Ymd ymd = civilFromDays(days - kUnixEpochDays);
    return CivilTime{static_cast<int>(ymd.y), static_cast<int>(ymd.m), static_cast<int>(ymd.d),
                     static_cast<int>(rest / TimeSpan::TicksPerHour),
                     static_cast<int>(rest / TimeSpan::TicksPerMinute % 60),
                     static_cast<int>(rest / TimeSpan::TicksPerSecond % 60)};
}

DateTime SystemClock::Now() const {
    using namespace std::chrono;
    // One reading feeds both the ticks and the zone lookup, so the offset belongs to the very
    // moment returned.
    const auto now = system_clock::now();
    const auto sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count();
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    ::tzset();
    ::localtime_r(&secs, &local);
    const std::int64_t offsetTicks = static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
    return DateTime{kUnixEpochDays * TimeSpan::TicksPerDay + sinceEpoch / 100 + offsetTicks};
}

DateTime SystemClock::UtcNow() const {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return DateTime{kUnixEpochDays * TimeSpan::TicksPerDay + sinceEpoch / 100};
}

namespace {

std::shared_ptr<const IClock> current() {
    std::lock_guard lock(clockMutex());
    return installed();
}

}  // namespace

DateTime Clock::Now() { return current()->Now(); }

DateTime Clock::UtcNow() { return current()->UtcNow(); }

TimeSpan Clock::UtcOffset() {
    // Both readings come from the same clock even if another is installed between them.
    const auto clock = current();
    const DateTime utc = clock->UtcNow();
    const DateTime local = clock->Now();
    // Zones lie within a day of UTC; the two readings are whole minutes apart, less the
    // moment between them. Rounded to the nearest minute on both sides of UTC: division
    // cuts toward zero, which would take a minute off every zone west of it.
    const std::int64_t halfUp = (local - utc).ticks + TimeSpan::TicksPerMinute / 2;
    std::int64_t minutes = halfUp / TimeSpan::TicksPerMinute;
    // Five hours west with 10 ticks between the readings, halfUp is just above -299.5 minutes: the
    // division gives -299, the remainder is negative, and the result is -300.
    if (halfUp % TimeSpan::TicksPerMinute < 0) --minutes;
    return TimeSpan::FromMinutes(minutes);
}

std::shared_ptr<const IClock> Clock::Install(std::shared_ptr<const IClock> clock) {
    std::lock_guard lock(clockMutex());
    // This copy keeps the old clock alive past the assignment, so its destructor cannot run while
    // the mutex is held.
    auto previous = installed();
    installed() = clock ? std::move(clock) : std::make_shared<SystemClock>();
    return previous;
}

ScopedFakeClock::ScopedFakeClock(DateTime now, TimeSpan utcOffset)
    : clock_(std::make_shared<FakeClock>(now, utcOffset)) {
    previous_ = Clock::Install(clock_);
}

// Puts back whatever was installed at construction, so nested scopes must end in reverse order.
ScopedFakeClock::~ScopedFakeClock() { Clock::Install(previous_); }

}  // namespace Mahjong
