// The command line's level run with a designer's level file: the file is read as the game
// reads its own, played with the dealing rules of the level number given, and a demo that
// the run's time cap stops before the level ends says so in its summary and its exit code.

#include <gtest/gtest.h>

#include <filesystem>

#include "ScreensFixture.h"
#include "common/TempDir.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GamePlayScene.h"
#include "screens/LevelRun.h"
#include "screens/SceneFlow.h"
#include "utils/FileIO.h"

namespace screenstest {
namespace {

using gameplaytest::GamePlay;
using Mahjong::Screens::LevelRunStart;
using Mahjong::Screens::SceneFlow;

class LevelRunTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        Mahjong::Screens::RegisterScreens(flow_);
        Mahjong::GameHooks::SetLevelExit(&flow_);
    }
    std::string File(const std::string& name, const std::string& text) {
        const auto path = files_ / name;
        EXPECT_TRUE(Mahjong::FileIO::WriteFileAtomic(path, text));
        return path.string();
    }
    SceneFlow flow_;
    Mahjong::Testing::TempDir files_{"levelrun"};
};

TEST_F(LevelRunTest, ALevelFileIsPlayedAsTheLevelGivenAndADemoAtTheCapSaysTimeout) {
    const std::string file = File("try.json", R"({"datas":[[0,0,0,1,0,0],[0,2,0,1,0,0],[0,6,0,1,0,0],[0,8,0,1,0,0]]})");
    std::string error;
    ASSERT_TRUE(Mahjong::Screens::StartLevelRun(flow_, 40, true, data_, &error, file, LevelRunStart::Play)) << error;
    game().Step();
    game().Step();
    GamePlay* level = Mahjong::Gameplay::FindGamePlay();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(GamePlay::level, 40);
    EXPECT_EQ(level->attempt()->board().TileCount(), 4u);

    // The cap comes before the end: one summary line with "timeout", and exit code 1.
    testing::internal::CaptureStdout();
    const int code = Mahjong::Screens::FinishDemoRun(0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find(R"("level":40,"result":"timeout")"), std::string::npos) << out;
    EXPECT_NE(out.find(R"("shuffles":0,"bombs":0})"), std::string::npos) << out;
    // Once the summary is out, the run's own exit code stands.
    EXPECT_EQ(Mahjong::Screens::FinishDemoRun(0), 0);
    EXPECT_EQ(Mahjong::Screens::FinishDemoRun(1), 1);
}

TEST_F(LevelRunTest, ALevelFileOffTheBoardIsRefusedNamingTheFileAndTheRecord) {
    const std::string file = File("wide.json", R"({"datas":[[0,0,0,1,0,0],[0,30,0,1,0,0]]})");
    std::string error;
    EXPECT_FALSE(Mahjong::Screens::StartLevelRun(flow_, 1, true, data_, &error, file, LevelRunStart::Play));
    EXPECT_NE(error.find("wide.json"), std::string::npos) << error;
    EXPECT_NE(error.find("record 1 [0,30,0,1,0,0] has cells outside the 24 by 24 board"), std::string::npos) << error;
    EXPECT_FALSE(Mahjong::Screens::StartLevelRun(flow_, 1, true, data_, &error, files_ / "missing.json"));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

}  // namespace
}  // namespace screenstest
