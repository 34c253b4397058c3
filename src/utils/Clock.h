#pragma once
// The wall clock of the whole core, read in two ways. Calendar days (the daily reward,
// the challenges, the spin) are the player's local dates: Now(). Durations and the ends of
// periods (the heart countdown, unlimited hearts) are kept in UTC: UtcNow(), so that a
// change of time zone or of daylight saving moves no countdown. One fake clock in a test
// gives every feature the same answer.
//
// A date-time is a count of 100 ns ticks since 0001-01-01 00:00 (local time or UTC, as
// the field that holds it says); tick 0 is "never". Arithmetic saturates at the ends of
// the calendar instead of overflowing.

#include <cstdint>
#include <memory>

namespace Mahjong {

struct TimeSpan {
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    std::int64_t ticks = 0;

    static constexpr TimeSpan Zero() { return {}; }
    static constexpr TimeSpan FromTicks(std::int64_t t) { return TimeSpan{t}; }
    // These saturate: a span of more days than the calendar holds becomes the largest span.
    static constexpr TimeSpan FromDays(std::int64_t d) { return scaled(d, TicksPerDay); }
    static constexpr TimeSpan FromHours(std::int64_t h) { return scaled(h, TicksPerHour); }
    static constexpr TimeSpan FromMinutes(std::int64_t m) { return scaled(m, TicksPerMinute); }
    static constexpr TimeSpan FromSeconds(std::int64_t s) { return scaled(s, TicksPerSecond); }
    static constexpr TimeSpan FromMilliseconds(std::int64_t ms) { return scaled(ms, TicksPerMillisecond); }

    // The parts of the span, each cut toward zero and carrying the span's sign.
    constexpr std::int64_t Days() const { return ticks / TicksPerDay; }
    constexpr std::int32_t Hours() const { return static_cast<std::int32_t>(ticks / TicksPerHour % 24); }
    constexpr std::int32_t Minutes() const { return static_cast<std::int32_t>(ticks / TicksPerMinute % 60); }
    constexpr std::int32_t Seconds() const { return static_cast<std::int32_t>(ticks / TicksPerSecond % 60); }
    // Whole seconds of the span, cut toward zero.
    constexpr std::int64_t WholeSeconds() const { return ticks / TicksPerSecond; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }

    constexpr auto operator<=>(const TimeSpan&) const = default;
    constexpr TimeSpan operator-() const { return TimeSpan{ticks == INT64_MIN ? INT64_MAX : -ticks}; }
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan{saturatingAdd(ticks, o.ticks)}; }
    constexpr TimeSpan operator-(TimeSpan o) const { return *this + -o; }

    static constexpr std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
        if (b > 0 && a > INT64_MAX - b) return INT64_MAX;
        if (b < 0 && a < INT64_MIN - b) return INT64_MIN;
        return a + b;
    }

private:
    static constexpr TimeSpan scaled(std::int64_t n, std::int64_t unit) {
        if (n > INT64_MAX / unit) return TimeSpan{INT64_MAX};
        if (n < INT64_MIN / unit) return TimeSpan{INT64_MIN};
        return TimeSpan{n * unit};
    }
};

struct CivilTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const CivilTime&) const = default;
};

struct DateTime {
    // 9999-12-31 23:59:59.9999999, the last moment of the calendar.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    std::int64_t ticks = 0;

    static constexpr DateTime Never() { return {}; }
    static constexpr DateTime MinValue() { return {}; }
    static constexpr DateTime MaxValue() { return DateTime{MaxTicks}; }
    static constexpr DateTime FromTicks(std::int64_t t) { return DateTime{t}; }
    // A local calendar date and time; fields out of range are not normalised.
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    CivilTime Civil() const;
    // The calendar date: this moment cut to midnight.
    constexpr DateTime Date() const { return DateTime{ticks - ticks % TimeSpan::TicksPerDay}; }
    constexpr bool IsNever() const { return ticks == 0; }

    constexpr auto operator<=>(const DateTime&) const = default;
    // Moves within the calendar; a result before its start or after its end stops there.
    constexpr DateTime operator+(TimeSpan s) const { return DateTime{clamp(TimeSpan::saturatingAdd(ticks, s.ticks))}; }
    constexpr DateTime operator-(TimeSpan s) const { return *this + -s; }
    constexpr TimeSpan operator-(DateTime o) const { return TimeSpan{ticks - o.ticks}; }

private:
    static constexpr std::int64_t clamp(std::int64_t t) { return t < 0 ? 0 : (t > MaxTicks ? MaxTicks : t); }
};

// Where "now" comes from.
class IClock {
public:
    virtual ~IClock() = default;
    // Local date and time.
    virtual DateTime Now() const = 0;
    // The same moment in UTC.
    virtual DateTime UtcNow() const = 0;
};

// The device's local wall clock; the time zone is looked up on every reading, so a
// player who travels sees the clock of the place they are in.
class SystemClock final : public IClock {
public:
    DateTime Now() const override;
    DateTime UtcNow() const override;
};

// A clock that stands still until a test moves it. It starts in UTC (local time equals
// UTC) unless an offset is given; changing the offset is a trip to another time zone (or a
// daylight-saving change): UTC stays, the local time jumps.
class FakeClock final : public IClock {
public:
    explicit FakeClock(DateTime now = DateTime::FromCivil(2026, 1, 1, 12), TimeSpan utcOffset = {})
        : utc_(now - utcOffset), offset_(utcOffset) {}
    DateTime Now() const override { return utc_ + offset_; }
    DateTime UtcNow() const override { return utc_; }
    // Sets the local time, in the current zone.
    void Set(DateTime now) { utc_ = now - offset_; }
    void Advance(TimeSpan by) { utc_ = utc_ + by; }
    void SetUtcOffset(TimeSpan offset) { offset_ = offset; }
    TimeSpan UtcOffset() const { return offset_; }

private:
    DateTime utc_;
    TimeSpan offset_;
};

// The one clock the core reads. The system clock unless another is installed.
class Clock {
public:
    static DateTime Now();
    static DateTime UtcNow();
    // Local time minus UTC, now.
    static TimeSpan UtcOffset();
    // Installs a clock (nullptr restores the system clock) and returns the previous one.
    static std::shared_ptr<const IClock> Install(std::shared_ptr<const IClock> clock);
};

// Installs a fake clock for the life of a test and restores the previous clock after.
class ScopedFakeClock {
public:
    explicit ScopedFakeClock(DateTime now = DateTime::FromCivil(2026, 1, 1, 12), TimeSpan utcOffset = {});
    ~ScopedFakeClock();
    ScopedFakeClock(const ScopedFakeClock&) = delete;
    ScopedFakeClock& operator=(const ScopedFakeClock&) = delete;

    FakeClock& operator*() { return *clock_; }
    FakeClock* operator->() { return clock_.get(); }

private:
    std::shared_ptr<FakeClock> clock_;
    std::shared_ptr<const IClock> previous_;
};

}  // namespace Mahjong
