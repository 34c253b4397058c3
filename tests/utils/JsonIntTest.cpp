/*
 * Checks that a JSON value is taken as an integer when it is written as a whole number and lies in
 * the range asked for, and that a refusal says which of the two failed. A table drives the reader
 * with an explicit range, once per document type, and compares the fault before the value. The
 * typed reads are then tried at the edges of a signed 32-bit and an unsigned 8-bit type, where a
 * plain cast would wrap around.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "utils/JsonInt.h"

namespace {

using Mahjong::JsonIntFault;
using Mahjong::JsonIntOf;
using Mahjong::ReadJsonInt;

constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();

// Both ends of the range belong to it: 10 is read from 0 to 10, and 11 is out of range. The value
// of a refused case is filler and is not compared.
struct Case {
    const char* text;
    std::int64_t low, high;
    JsonIntFault fault;
    std::int64_t value;  // when read
};

// Each case is read from both kinds of document the game keeps: the ordered one of the
// level, map, economy and save files, and the plain one of the settings and schedules.
TEST(JsonInt, WholeNumbersInTheirRangeAndNothingElse) {
    const Case cases[] = {
        {"7", 0, 10, JsonIntFault::None, 7},
        {"-3", -5, 5, JsonIntFault::None, -3},
        {"0", 0, 0, JsonIntFault::None, 0},
        {"10", 0, 10, JsonIntFault::None, 10},
        {"11", 0, 10, JsonIntFault::OutOfRange, 0},
        {"-1", 0, 10, JsonIntFault::OutOfRange, 0},
        {"5", 6, 10, JsonIntFault::OutOfRange, 0},  // an unsigned number below the range
        {"3", -10, -1, JsonIntFault::OutOfRange, 0},
        {"3.0", 0, 10, JsonIntFault::NotWhole, 0},
        {"2.5", 0, 10, JsonIntFault::NotWhole, 0},
        {"1e300", kMin64, kMax64, JsonIntFault::NotWhole, 0},
        {"\"4\"", 0, 10, JsonIntFault::NotWhole, 0},
        {"true", 0, 10, JsonIntFault::NotWhole, 0},
        {"null", 0, 10, JsonIntFault::NotWhole, 0},
        {"[1]", 0, 10, JsonIntFault::NotWhole, 0},
        {"{\"a\":1}", 0, 10, JsonIntFault::NotWhole, 0},
        // The library would hand these out wrapped around (-1, the smallest number).
        {"18446744073709551615", kMin64, kMax64, JsonIntFault::OutOfRange, 0},
        {"9223372036854775808", kMin64, kMax64, JsonIntFault::OutOfRange, 0},
        {"9223372036854775807", kMin64, kMax64, JsonIntFault::None, kMax64},
        {"-9223372036854775808", kMin64, kMax64, JsonIntFault::None, kMin64},
        {"4294967296", 0, std::numeric_limits<std::int32_t>::max(), JsonIntFault::OutOfRange, 0},
    };
    for (const Case& c : cases) {
        const auto plain = ReadJsonInt(nlohmann::json::parse(c.text), c.low, c.high);
        const auto ordered = ReadJsonInt(nlohmann::ordered_json::parse(c.text), c.low, c.high);
        // The braces need both results to be of one type, so the reader's result must not depend
        // on the kind of document.
        for (const auto& n : {plain, ordered}) {
            EXPECT_EQ(n.fault, c.fault) << c.text;
            EXPECT_EQ(static_cast<bool>(n), c.fault == JsonIntFault::None) << c.text;
            if (n) {
                EXPECT_EQ(n.value, c.value) << c.text;
            }
        }
    }
}

TEST(JsonInt, TypedReadsTakeTheWholeRangeOfTheirType) {
    const auto read32 = [](const char* text) { return JsonIntOf<std::int32_t>(nlohmann::ordered_json::parse(text)); };
    EXPECT_EQ(read32("2147483647"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(read32("-2147483648"), std::numeric_limits<std::int32_t>::min());
    EXPECT_FALSE(read32("2147483648").has_value());
    EXPECT_FALSE(read32("-2147483649").has_value());
    // Cut down to 32 bits this would be -1, which fits, so the range has to be checked before
    // narrowing.
    EXPECT_FALSE(read32("18446744073709551615").has_value());
    // Written with a fraction, it is refused although its value is whole.
    EXPECT_FALSE(read32("1.0").has_value());

    const auto readByte = [](const char* text) { return JsonIntOf<std::uint8_t>(nlohmann::json::parse(text)); };
    EXPECT_EQ(readByte("255"), 255);
    // A cast would turn 256 into 0 and the -1 below into 255, both believable bytes.
    EXPECT_FALSE(readByte("256").has_value());
    EXPECT_FALSE(readByte("-1").has_value());
}

}  // namespace
