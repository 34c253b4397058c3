#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "EngineFixture.h"

namespace enginetest {
namespace {

using namespace engine;

class SettingsTest : public EngineTest {};

TEST_F(SettingsTest, SavedValuesSurviveARestartWithTheirTypes) {
    Settings& s = game().GetSettings();
    EXPECT_EQ(s.GetInt("Mute", 7), 7);  // defaults when absent
    EXPECT_FALSE(s.HasKey("Mute"));
    s.SetInt("Mute", 1);
    s.SetFloat("MusicVolume", 0.25f);
    s.SetFloat("SoundVolume", 1.0f);  // a whole float stays a float
    s.SetString("Name", "Ann \"the\" player");
    s.SetInt("Gone", 3);
    s.DeleteKey("Gone");
    ASSERT_TRUE(s.Save());
    s.SetInt("Unsaved", 5);  // changed after the save and never written

    StopEngine();
    StartEngine();
    Settings& t = game().GetSettings();
    EXPECT_EQ(t.GetInt("Mute"), 1);
    EXPECT_FLOAT_EQ(t.GetFloat("MusicVolume"), 0.25f);
    EXPECT_TRUE(t.HasKey("SoundVolume"));
    EXPECT_FLOAT_EQ(t.GetFloat("SoundVolume", 9), 1.0f);
    EXPECT_EQ(t.GetInt("SoundVolume", 9), 9);  // stored as a float: not an int
    EXPECT_EQ(t.GetString("Name"), "Ann \"the\" player");
    EXPECT_FALSE(t.HasKey("Gone"));
    EXPECT_FALSE(t.HasKey("Unsaved"));
    EXPECT_EQ(t.File(), save_ / "settings.json");
}

// Sent to the background, the game may be ended without a word (a phone, a browser tab
// closed): what changed is on disk by then, not only after a clean quit.
TEST_F(SettingsTest, ChangesAreSavedWhenTheGameGoesToTheBackground) {
    Settings& s = game().GetSettings();
    s.SetInt("AUTOZOOM", 0);
    game().Step();
    EXPECT_FALSE(std::filesystem::exists(save_ / "settings.json"));  // not at every frame
    game().InjectBackground();
    game().Step();
    EXPECT_FALSE(s.Dirty());
    std::ifstream in(save_ / "settings.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"AUTOZOOM\""), std::string::npos) << text;
}

TEST_F(SettingsTest, ADamagedFileIsLoggedReadAsEmptyAndKeptUntilTheNextSave) {
    StopEngine();
    {
        std::ofstream(save_ / "settings.json") << "{\"Mute\": {\"int\": 1}, \"MusicVolume\": {\"float\": \"loud\"}";
    }
    Mahjong::LogCapture capture;
    StartEngine();
    EXPECT_TRUE(capture.Contains("settings.json"));
    EXPECT_FALSE(game().GetSettings().HasKey("Mute"));
    // Bad entries in a readable file are skipped one by one.
    StopEngine();
    {
        std::ofstream(save_ / "settings.json") << "{\"Mute\": {\"int\": 1}, \"MusicVolume\": {\"float\": \"loud\"}}";
    }
    StartEngine();
    EXPECT_EQ(game().GetSettings().GetInt("Mute"), 1);
    EXPECT_FALSE(game().GetSettings().HasKey("MusicVolume"));
    EXPECT_TRUE(capture.Contains("\"MusicVolume\" has a bad value"));
}

// A whole number is kept only when an int holds it; a huge one is not read wrapped around
// (18446744073709551615 as -1): the default stands and the log says so.
TEST_F(SettingsTest, AnIntegerSettingAnIntCannotHoldIsIgnored) {
    StopEngine();
    {
        std::ofstream(save_ / "settings.json") << R"({"Mute": {"int": 18446744073709551615},
            "MuteMusic": {"int": 4294967297}, "AUTOZOOM": {"int": -2147483649}, "MusicVolume": {"int": -2147483648}})";
    }
    Mahjong::LogCapture capture;
    StartEngine();
    const Settings& s = game().GetSettings();
    EXPECT_EQ(s.GetInt("Mute", 7), 7);
    EXPECT_EQ(s.GetInt("MuteMusic", 7), 7);
    EXPECT_EQ(s.GetInt("AUTOZOOM", 7), 7);
    EXPECT_FALSE(s.HasKey("Mute"));
    EXPECT_EQ(s.GetInt("MusicVolume", 7), std::numeric_limits<int>::min());
    EXPECT_TRUE(capture.Contains("\"Mute\" has a bad value")) << capture.Text();
    EXPECT_TRUE(capture.Contains("\"MuteMusic\" has a bad value")) << capture.Text();
}

TEST_F(SettingsTest, ASaveThatCannotBeWrittenSaysSo) {
    StopEngine();
    // The save folder is a file: nothing can be written inside it.
    save_ = dir_ / "not-a-folder";
    { std::ofstream(save_) << "x"; }
    Mahjong::LogCapture capture;
    engine::Settings s(save_);
    s.SetInt("Mute", 1);
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(s.Dirty());
    EXPECT_TRUE(capture.Contains("cannot save"));
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

TEST_F(SettingsTest, ClosingTheWindowEndsTheLoopCleanlyAndKeepsChangedSettings) {
    game().GetSettings().SetInt("MuteMusic", 1);  // changed, not saved by the game
    engine::InputEvent close;
    close.type = engine::InputEvent::Type::Quit;
    game().InjectEvent(close);
    engine::RunOptions run;
    run.maxFrames = 1000;
    EXPECT_EQ(game().Run(run), 0);
    EXPECT_TRUE(game().GetInput().QuitRequested());
    EXPECT_EQ(game().FrameCount(), 1u);
    StopEngine();
    StartEngine();
    EXPECT_EQ(game().GetSettings().GetInt("MuteMusic"), 1);
}

}  // namespace
}  // namespace enginetest
