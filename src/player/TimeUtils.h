#pragma once
// Small time and conversion helpers: a countdown its owner steps once a frame, dates as
// milliseconds since 0001-01-01 local time, a days-hours-minutes-seconds record, and the
// loose value conversions the key-value store uses.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "utils/Clock.h"

namespace Mahjong {

// A countdown driven by its owner once per frame with the frame's real duration.
class Timer {
public:
    explicit Timer(float durationSeconds = 1.0f) { SetDuration(durationSeconds); }

    std::function<void()> OnFinished;
    std::function<void(float)> OnUpdatePercentage;
    std::function<void(float)> OnUpdate;

    // A duration of 0 or less becomes 1 second.
    void SetDuration(float seconds) { _duration = seconds > 0 ? seconds : 1.0f; }
    void StartTimer() {
        start = true;
        _time = _duration;
    }
    void StopTimer() {
        _time = 0;
        start = false;
    }
    // One frame step; `realDeltaSeconds` is the frame's duration on the real clock.
    void Update(float realDeltaSeconds);
    float getPercentage() const { return _time / _duration; }
    bool IsStart() const { return start; }
    float Remaining() const { return _time; }
    float Duration() const { return _duration; }

private:
    float _duration = 1.0f;
    float _time = 0;
    bool start = false;
};

}  // namespace Mahjong

namespace Brask::Server::utils {

struct SimpleTimeSpan {
    std::int32_t days = 0;
    std::int32_t hours = 0;
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;

    Mahjong::TimeSpan ToTimeSpan() const;
    // "1 days 5 minutes": each part that is above zero, with its word, joined by spaces.
    std::string ToString() const;
    bool operator==(const SimpleTimeSpan&) const = default;
};

class DateTimeUtils {
public:
    // Milliseconds since 0001-01-01 00:00 of the local clock.
    static std::int64_t currentTimeMillis();
    static Mahjong::DateTime getDateTime(std::int64_t millis);
    static Mahjong::DateTime getNow();
    // Whole days from the given time to now, cut toward zero.
    static std::int64_t getSubDay(std::int64_t millis);
    static SimpleTimeSpan ToSimpleTimeSpan(Mahjong::TimeSpan span);
};

}  // namespace Brask::Server::utils

namespace Brask::Utility {

// A value of one of the kinds the conversions accept; monostate stands for none.
using AnyValue = std::variant<std::monostate, std::string, std::int32_t, std::int64_t, float, double, bool>;

// Text that is not a number of the asked kind throws std::invalid_argument (or
// std::out_of_range when it does not fit); the caller gets the failure.
class ConvertUtils {
public:
    static std::int32_t toInt(const AnyValue& value);
    static std::int64_t toLong(const AnyValue& value);
    static float toFloat(const AnyValue& value);
    static std::string tostring(const AnyValue& value);
};

}  // namespace Brask::Utility
