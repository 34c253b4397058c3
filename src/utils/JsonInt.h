#pragma once
// Whole numbers read from JSON files (level, map, economy and save files, stored settings,
// the notification schedule) with a range check. The library hands out a number of any
// size in whichever C++ type it is asked for, wrapping around where it does not fit (an
// unsigned 18446744073709551615 read as a signed 64-bit number is -1), so every reader of
// an outside file asks here instead. Works for both nlohmann::json and ordered_json.

#include <cstdint>
#include <limits>
#include <optional>

namespace Mahjong {

// Why a JSON value could not be read as a whole number in a range.
enum class JsonIntFault { None, NotWhole, OutOfRange };

struct JsonInt {
    std::int64_t value = 0;
    JsonIntFault fault = JsonIntFault::None;
    explicit operator bool() const { return fault == JsonIntFault::None; }
};

// The whole number a JSON value holds when it lies within [low, high]. Floats (3.0 too),
// texts, booleans, null, lists and objects are not whole; a whole number outside the range
// is out of range, however large it is.
template <typename BasicJson>
JsonInt ReadJsonInt(const BasicJson& v, std::int64_t low, std::int64_t high) {
    if (!v.is_number_integer()) return {0, JsonIntFault::NotWhole};
    if (v.is_number_unsigned()) {
        const auto u = v.template get<std::uint64_t>();
        if (high < 0 || u > static_cast<std::uint64_t>(high)) return {0, JsonIntFault::OutOfRange};
        const auto n = static_cast<std::int64_t>(u);
        if (n < low) return {0, JsonIntFault::OutOfRange};
        return {n, JsonIntFault::None};
    }
    const auto n = v.template get<std::int64_t>();
    if (n < low || n > high) return {0, JsonIntFault::OutOfRange};
    return {n, JsonIntFault::None};
}

// The value as an Int when it is a whole number that the type holds; nullopt otherwise.
template <typename Int, typename BasicJson>
std::optional<Int> JsonIntOf(const BasicJson& v) {
    static_assert(std::numeric_limits<Int>::is_integer &&
                  static_cast<std::uint64_t>(std::numeric_limits<Int>::max()) <=
                      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
    const JsonInt n = ReadJsonInt(v, static_cast<std::int64_t>(std::numeric_limits<Int>::min()),
                                  static_cast<std::int64_t>(std::numeric_limits<Int>::max()));
    if (!n) return std::nullopt;
    return static_cast<Int>(n.value);
}

}  // namespace Mahjong
