/*
 * Pins down how the level options of the command line are read and which mixtures of them are
 * refused. Each test hands ParseCommandLine a plain list of arguments and inspects the result:
 * either ok() holds and the options carry the values, or error carries the reason.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

using Mahjong::App::ParseCommandLine;

TEST(LevelOptions, ALevelAndADemo) {
    auto r = ParseCommandLine({"--level", "12", "--demo", "--headless"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.level, 12);
    EXPECT_TRUE(r.options.demo);
    // An option's value may follow as the next argument, as above, or after an equals sign.
    EXPECT_EQ(ParseCommandLine({"--level=600"}).options.level, 600);
    // Without a level option the field stays empty, so "not given" can be told from any number.
    EXPECT_FALSE(ParseCommandLine({}).options.level.has_value());
    auto career = ParseCommandLine({"--headless", "--demo", "--career=30"});
    ASSERT_TRUE(career.ok()) << career.error;
    EXPECT_EQ(career.options.career, 30);
}

TEST(LevelOptions, ALevelFileDealtAsLevelOneOrAsTheLevelGiven) {
    auto r = ParseCommandLine({"--level-file", "tries/turtle.json", "--headless", "--demo", "--seed", "4"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.levelFile, "tries/turtle.json");
    // The file alone implies level 1, which also lets --demo through although no --level was
    // given.
    EXPECT_EQ(r.options.level, 1);
    r = ParseCommandLine({"--level-file=t.json", "--level", "40"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.level, 40);
    EXPECT_FALSE(ParseCommandLine({"--level-file="}).ok());
}

TEST(LevelOptions, RefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Each case needs at least one argument, because the failure message prints args[0].
    for (const Case& c : {Case{{"--level", "0"}, "--level needs a level number"},
                          Case{{"--level", "-3"}, "--level needs a level number"},
                          Case{{"--level", "twelve"}, "--level needs a level number"},
                          Case{{"--level"}, "needs a value"},
                          Case{{"--demo"}, "--demo needs --level"},
                          Case{{"--demo=yes", "--level", "2"}, "takes no value"},
                          Case{{"--career", "30"}, "--career needs --demo"},
                          Case{{"--demo", "--career", "0"}, "--career needs the level number"},
                          Case{{"--demo", "--career", "5", "--level", "2"},
                               "--career and --level cannot be used together"},
                          // The option named is the one given.
                          Case{{"--career", "3", "--demo", "--level-file", "good.json"},
                               "--career and --level-file cannot be used together"}}) {
        const auto r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.ok()) << c.args[0];
        // The reason is searched for inside the error, so a fragment such as "needs a value" is
        // enough.
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
}

}  // namespace
