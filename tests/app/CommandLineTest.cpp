/*
 * Checks the command-line parser from both sides: arguments it must take, with the option values
 * they give, and arguments it must refuse, with words the error must hold. The parser gets the
 * arguments without a program name and returns a result whose ok() tells the two apart. No window,
 * file or scene is opened, so the paths here need not exist.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

using Mahjong::App::ParseCommandLine;

TEST(CommandLine, ReadsEveryFlagInBothForms) {
    // Mixes the two ways to give a value, as the next argument (--frames 60) and after an equals
    // sign (--seconds=2.5), in one call, so that a value taken wrongly would also upset the flags
    // after it.
    auto r = ParseCommandLine({"--headless", "--frames", "60", "--seconds=2.5", "--screenshot", "out.png", "--seed=42",
                               "--save-dir", "saves", "--data=here/data", "--scene", "WidgetGallery"});
    // Stops the test here on failure, as the options checked below would mean nothing after a
    // refused line.
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 60);
    EXPECT_DOUBLE_EQ(r.options.seconds, 2.5);
    EXPECT_EQ(r.options.screenshot, "out.png");
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.saveDir, "saves");
    EXPECT_EQ(r.options.dataDir, "here/data");
    EXPECT_EQ(r.options.scene, "WidgetGallery");
    EXPECT_FALSE(r.options.help);
    EXPECT_TRUE(ParseCommandLine({"--help"}).options.help);
    EXPECT_TRUE(ParseCommandLine({"--version"}).options.version);
    EXPECT_TRUE(ParseCommandLine({}).ok());
    // A level file for the editor opens the editor's scene.
    auto edit = ParseCommandLine({"--edit", "levels/mine.txt"});
    ASSERT_TRUE(edit.ok()) << edit.error;
    EXPECT_EQ(edit.options.editFile, "levels/mine.txt");
    // No --scene was given: --edit alone chose it. The refusals below include --edit together with
    // another scene or a level.
    EXPECT_EQ(edit.options.scene, "LevelTool");
    const auto tall = ParseCommandLine({"--window", "1080x2400"});
    ASSERT_TRUE(tall.ok()) << tall.error;
    EXPECT_EQ(tall.options.windowWidth, 1080);
    EXPECT_EQ(tall.options.windowHeight, 2400);
    // A value after "=" is taken as written, even one that starts with dashes.
    EXPECT_EQ(ParseCommandLine({"--save-dir=--saves"}).options.saveDir, "--saves");
    // The longest runs still taken: a day.
    EXPECT_EQ(ParseCommandLine({"--frames", "5184000"}).options.frames, 5184000);
    // The limit itself is taken; 86400.5 is refused below, just as 5184000 frames (60 a second for
    // 86400 seconds) pass and 5184001 do not.
    EXPECT_DOUBLE_EQ(ParseCommandLine({"--seconds", "86400"}).options.seconds, 86400);
    // An exponent is an accepted way to write seconds, unlike the hexadecimal, leading plus and
    // leading space refused below.
    EXPECT_DOUBLE_EQ(ParseCommandLine({"--seconds", "1e3"}).options.seconds, 1000);
}

TEST(CommandLine, RefusesWhatItCannotUseWithAClearReason) {
    struct Case {
        std::vector<std::string> args;
        // A fragment to be found anywhere in the error, so the rest of the message may be reworded
        // without touching the table.
        const char* reason;
    };
    // Where an option is followed by another option, the reason names the one left without its
    // value: in --save-dir --frames 5 the fault is put on --save-dir, not on --frames or the 5.
    // Limits are tried just past the edge, and 2147483648 is one more than a 32-bit int holds.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"level3"}, "unknown option 'level3'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "whole number of frames"},
        {{"--frames", "-5"}, "whole number of frames"},
        {{"--frames", "12x"}, "not '12x'"},
        {{"--seconds", "nan"}, "--seconds needs a number"},
        {{"--seconds", "0"}, "above 0"},
        // Runs that would not end within a day, and numbers written as no player writes them.
        {{"--frames", "2147483648"}, "from 1 to 5184000"},
        {{"--frames", "5184001"}, "not '5184001'"},
        {{"--seconds", "86400.5"}, "at most 86400"},
        {{"--seconds", "1e20"}, "at most 86400"},
        {{"--seconds", " 3"}, "not ' 3'"},
        {{"--seconds", "0x10"}, "not '0x10'"},
        {{"--seconds", "+3"}, "not '+3'"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "99999999999999999999999"}, "--seed needs a whole number"},
        {{"--screenshot="}, "needs a file name"},
        {{"--headless=yes"}, "takes no value"},
        {{"--save-dir"}, "needs a value"},
        // The next option is not a value: the folder, file or number was left out.
        {{"--headless", "--save-dir", "--frames", "5"}, "option --save-dir needs a value"},
        {{"--level-file", "--demo"}, "option --level-file needs a value"},
        {{"--screenshot", "--headless"}, "option --screenshot needs a value"},
        {{"--data", "--save-dir", "s"}, "option --data needs a value"},
        {{"--scene="}, "needs a scene name"},
        {{"--edit="}, "needs a level file"},
        {{"--edit", "a.txt", "--scene", "WidgetGallery"}, "--edit opens the level editor"},
        {{"--edit", "a.txt", "--level", "3"}, "--edit opens the level editor"},
        {{"--window", "1080"}, "--window needs a size such as 1080x2400"},
        {{"--window", "10x2400"}, "not '10x2400'"},
        {{"--window=1080x"}, "not '1080x'"},
    };
    for (const auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        // The first argument labels a failure, so each case needs at least one.
        EXPECT_FALSE(r.ok()) << c.args[0];
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
}

}  // namespace
