/*
 * Steps a countdown, converts between dates, milliseconds and day-to-second records, and reads
 * numbers out of loosely typed values. Only the countdown keeps state: its owner feeds it frame
 * durations and it reports through optional callbacks. The date helpers all count from
 * DateTime::Never() and read the present from the game clock. The conversions send text through
 * one strict parser that throws, while a value of an unsupported kind gives a fallback instead.
 */
#include "player/TimeUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace Mahjong {

void Timer::Update(float realDeltaSeconds) {
    if (!start) return;
    _time -= realDeltaSeconds;
    // OnUpdate gets the time before it is cut to zero: with 0.1 s left and a step of 0.25 s it
    // sees about -0.15.
    if (OnUpdate) OnUpdate(_time);
    if (_time <= 0) {
        // The state is settled before OnFinished runs, so that callback may call StartTimer again;
        // the percentage below then reports 1 instead of 0.
        start = false;
        _time = 0;
        if (OnFinished) OnFinished();
    }
    if (OnUpdatePercentage) OnUpdatePercentage(_time / _duration);
}

}  // namespace Mahjong

namespace Brask::Server::utils {

using Mahjong::DateTime;
using Mahjong::TimeSpan;

TimeSpan SimpleTimeSpan::ToTimeSpan() const {
    return TimeSpan::FromDays(days) + TimeSpan::FromHours(hours) + TimeSpan::FromMinutes(minutes) +
           TimeSpan::FromSeconds(seconds);
}

std::string SimpleTimeSpan::ToString() const {
    std::string text;
    const auto part = [&text](std::int32_t n, const char* word) {
        // Parts of zero or less are left out, so a span without a positive part gives an empty
        // string.
        if (n <= 0) return;
        if (!text.empty()) text += ' ';
        text += std::to_string(n) + " " + word;
    };
    part(days, "days");
    part(hours, "hours");
    part(minutes, "minutes");
    part(seconds, "seconds");
    return text;
}

std::int64_t DateTimeUtils::currentTimeMillis() { return Mahjong::Clock::Now().ticks / TimeSpan::TicksPerMillisecond; }

DateTime DateTimeUtils::getDateTime(std::int64_t millis) {
    return DateTime::Never() + TimeSpan::FromMilliseconds(millis);
}

DateTime DateTimeUtils::getNow() { return Mahjong::Clock::Now(); }

// A time 36 hours ago gives 1, one 36 hours ahead gives -1.
std::int64_t DateTimeUtils::getSubDay(std::int64_t millis) { return (getNow() - getDateTime(millis)).Days(); }

SimpleTimeSpan DateTimeUtils::ToSimpleTimeSpan(TimeSpan span) {
    const std::int64_t days = span.Days();
    // The day count is 64-bit and the field 32-bit, so it is clamped; a plain cast would wrap.
    return SimpleTimeSpan{static_cast<std::int32_t>(std::clamp<std::int64_t>(days, INT32_MIN, INT32_MAX)), span.Hours(),
                          span.Minutes(), span.Seconds()};
}

}  // namespace Brask::Server::utils

namespace Brask::Utility {
namespace {

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

template <typename N>
N parseNumber(const std::string& text) {
    std::string_view s = trimmed(text);
    // std::from_chars takes no leading plus sign, so "+5" needs it removed.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    N value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range) throw std::out_of_range("number out of range: \"" + text + "\"");
    // The whole trimmed text must be used up: "12a" throws, and so does text of blanks alone,
    // though the callers turn an empty string into 0.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty())
        throw std::invalid_argument("not a number: \"" + text + "\"");
    return value;
}

}  // namespace

// A 64-bit value is not narrowed: like every kind other than text and int32, it gives -1.
std::int32_t ConvertUtils::toInt(const AnyValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return s->empty() ? 0 : parseNumber<std::int32_t>(*s);
    if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
    return -1;
}

std::int64_t ConvertUtils::toLong(const AnyValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return s->empty() ? 0 : parseNumber<std::int64_t>(*s);
    if (const auto* l = std::get_if<std::int64_t>(&value)) return *l;
    if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
    return -1;
}

float ConvertUtils::toFloat(const AnyValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) {
        if (s->empty()) return 0;
        const float f = parseNumber<float>(*s);
        return f;
    }
    if (const auto* f = std::get_if<float>(&value)) return *f;
    return -1;
}

std::string ConvertUtils::tostring(const AnyValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (const auto* l = std::get_if<std::int64_t>(&value)) return std::to_string(*l);
    if (const auto* d = std::get_if<double>(&value)) {
        char buf[64];
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // double.
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *d);
        return ec == std::errc() ? std::string(buf, end) : std::string();
    }
    return {};
}

}  // namespace Brask::Utility
