// Error lines quote file names and file contents: whatever the bytes, the line that
// reaches the player is one line of valid UTF-8.

#include <gtest/gtest.h>

#include <string>

#include "utils/EscapeText.h"
#include "utils/Log.h"

using Mahjong::EscapeText;

TEST(EscapeText, KeepsTextAndWritesOtherBytesAsHex) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"levels/level12.json", "levels/level12.json"},
        {"caf\xc3\xa9 \xe6\xbc\xa2 \xf0\x9f\x80\x84", "caf\xc3\xa9 \xe6\xbc\xa2 \xf0\x9f\x80\x84"},  // UTF-8 stays
        {"bad\xff\xfe.json", "bad\\xff\\xfe.json"},
        {"two\nlines\r\tand\x7f", "two\\x0alines\\x0d\\x09and\\x7f"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"cut \xe6\xbc", "cut \\xe6\\xbc"},                  // a sequence cut short
        {"stray \x80 byte", "stray \\x80 byte"},             // a continuation byte alone
        {"overlong \xc0\xaf \xe0\x80\xaf", "overlong \\xc0\\xaf \\xe0\\x80\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"too high \xf4\x90\x80\x80", "too high \\xf4\\x90\\x80\\x80"},
        {"a back\\slash", "a back\\slash"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeText(c.in), c.out) << c.in;
        EXPECT_EQ(EscapeText(EscapeText(c.in)), EscapeText(c.in)) << "escaping twice changes nothing: " << c.in;
    }
}

// The log is where most error lines go: it never passes raw bytes on.
TEST(EscapeText, TheLogWritesEscapedLines) {
    Mahjong::LogCapture log;
    Mahjong::Log::Error("cannot read bad\xff.json:\nsecond line");
    EXPECT_EQ(log.Text(), "error: cannot read bad\\xff.json:\\x0asecond line\n");
}
