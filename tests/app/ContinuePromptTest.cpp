// The question at start-up about a level left in the middle: asked only when there is a
// level in play that fits its level; yes continues it exactly, no counts it as lost and
// starts as usual; a damaged or stale record is put away without a question.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ScreensFixture.h"
#include "app/ContinuePrompt.h"
#include "board/ResourcesHelper.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GamePlayScene.h"
#include "player/PlayerManager.h"
#include "rules/LevelInPlay.h"
#include "screens/MessageConfirmPopup.h"
#include "screens/SceneFlow.h"

namespace screenstest {
namespace {

using gameplaytest::GamePlay;
using gameplaytest::GameplayState;
using Mahjong::PlayerManager;
using Mahjong::Gameplay::LevelInPlay;

class ContinuePromptTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        Mahjong::Screens::RegisterScreens(flow_);
        Mahjong::GameHooks::SetLevelExit(&flow_);
        options_.level = 3;
        Mahjong::ResourcesHelper::SetDataRoot(data_);
    }
    // Level 3 of the shipped data, played for two turns and then left (the game is killed).
    LevelInPlay LeaveLevel3() {
        auto text = Mahjong::ResourcesHelper::LoadTextResource(Mahjong::ResourcesHelper::LevelResourcePath(3));
        EXPECT_TRUE(text.ok());
        StartLevel(*text, 3);
        for (int k = 0; k < 2; ++k) {
            const auto [a, b] = FreePair();
            TapTile(a);
            TapTile(b);
            StepUntil([this] { return gp().gameplayState() == GameplayState::WaitingUserInput; }, 10);
        }
        gp().PauseGame();
        const LevelInPlay left = gp().CaptureInPlay();
        game().GetWorld().DestroyScene();
        game().Step();
        PlayerManager::ResetInstance();
        return left;
    }
    bool Offer() {
        return Mahjong::App::OfferToContinue(game(), flow_, options_, data_, [this] { ++startedAsUsual_; });
    }
    Mahjong::Screens::MessageConfirmPopup* Question() {
        game().Step();
        game().Step();
        auto* node = game().GetWorld().FindByName("MessageConfirmPopup");
        return node ? node->Get<Mahjong::Screens::MessageConfirmPopup>() : nullptr;
    }
    Mahjong::Screens::SceneFlow flow_;
    Mahjong::App::Options options_;
    int startedAsUsual_ = 0;
};

TEST_F(ContinuePromptTest, NothingInPlayAsksNothing) {
    EXPECT_FALSE(Offer());
    EXPECT_EQ(startedAsUsual_, 0);  // the caller starts as usual itself
}

TEST_F(ContinuePromptTest, YesContinuesTheLevelWhereItWas) {
    const LevelInPlay left = LeaveLevel3();
    ASSERT_TRUE(Offer());
    auto* question = Question();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->MessageText->GetText(), "Continue level 3?");
    question->OnYesClick();
    ASSERT_TRUE(StepUntil([] { return Mahjong::Gameplay::FindGamePlay() != nullptr; }, 5));
    gp_ = Mahjong::Gameplay::FindGamePlay();
    ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::WaitingUserInput; }, 5));
    EXPECT_EQ(gp().CaptureInPlay().attempt, left.attempt);
    EXPECT_EQ(gp().score.Value(), left.score);
    EXPECT_EQ(gp().stepCounter.Value(), 2);
    EXPECT_EQ(startedAsUsual_, 0);
}

TEST_F(ContinuePromptTest, NoCountsTheLevelAsLostAndStartsAsUsual) {
    LeaveLevel3();
    const int hearts = PlayerManager::Instance().GetCurrentHeart();
    ASSERT_TRUE(Offer());
    auto* question = Question();
    ASSERT_NE(question, nullptr);
    question->OnNoClick();
    StepSeconds(1);
    EXPECT_EQ(startedAsUsual_, 1);
    EXPECT_FALSE(std::filesystem::exists(PlayerManager::Instance().LevelInPlayPath()));
    EXPECT_EQ(PlayerManager::Instance().GetCurrentHeart(), hearts);  // the heart went when it began
}

TEST_F(ContinuePromptTest, ADamagedOrStaleRecordIsPutAwayWithoutAQuestion) {
    LevelInPlay left = LeaveLevel3();
    const auto file = PlayerManager::Instance().LevelInPlayPath();
    // Saved on another version of the level's file: never continued, and gone.
    left.levelHash = "ffffffffffffffff";
    ASSERT_TRUE(PlayerManager::Instance().SaveLevelInPlay(left.ToJson()));
    EXPECT_FALSE(Offer());
    EXPECT_FALSE(std::filesystem::exists(file));
    // Damaged: kept aside for whoever wants to look, and no question.
    ASSERT_TRUE(PlayerManager::Instance().SaveLevelInPlay("{\"format\":\"MahjongLevelInPlay\",\"tiles\":7}"));
    EXPECT_FALSE(Offer());
    EXPECT_FALSE(std::filesystem::exists(file));
    bool keptAside = false;
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
        keptAside = keptAside || e.path().filename().string().rfind("levelInPlay.unreadable-", 0) == 0;
    EXPECT_TRUE(keptAside);
}

// A record that does not fit its level or could never be won (a tile gone, a tile made a
// bear, nothing left) is dropped without a question, and the heart it cost comes back,
// also to the saved profile.
TEST_F(ContinuePromptTest, ARecordThatCannotGoOnIsDroppedAndItsHeartGivenBack) {
    const LevelInPlay left = LeaveLevel3();
    const auto file = PlayerManager::Instance().LevelInPlayPath();
    struct Case {
        const char* what;
        void (*change)(LevelInPlay&);
    };
    const Case cases[] = {
        {"one tile removed", [](LevelInPlay& s) { s.attempt.tiles.pop_back(); }},
        {"a tile changed to a bear", [](LevelInPlay& s) { s.attempt.tiles.front()[3] = 2; }},
        {"no tiles", [](LevelInPlay& s) { s.attempt.tiles.clear(); }},
        {"the level's file changed", [](LevelInPlay& s) { s.levelHash = "ffffffffffffffff"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerManager::Instance().GetProfile().Heart = 2;
        ASSERT_TRUE(PlayerManager::Instance().SavePlayerInfo());
        LevelInPlay s = left;
        c.change(s);
        ASSERT_TRUE(PlayerManager::Instance().SaveLevelInPlay(s.ToJson()));
        EXPECT_FALSE(Offer());
        EXPECT_EQ(Question(), nullptr);
        EXPECT_EQ(startedAsUsual_, 0);  // the caller starts as usual
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(PlayerManager::Instance().GetCurrentHeart(), 3);
        PlayerManager::ResetInstance();
        EXPECT_EQ(PlayerManager::Instance().GetCurrentHeart(), 3) << "the heart given back was not saved";
        // The next start finds nothing to continue, and gives nothing more.
        EXPECT_FALSE(Offer());
        EXPECT_EQ(PlayerManager::Instance().GetCurrentHeart(), 3);
    }
    // The level itself can no longer be played (here the level file of the command line,
    // which the game now refuses): the same.
    const auto broken = dir_ / "broken.json";
    std::ofstream(broken) << R"({"datas":[]})";
    options_.levelFile = broken.string();
    PlayerManager::Instance().GetProfile().Heart = 2;
    ASSERT_TRUE(PlayerManager::Instance().SaveLevelInPlay(left.ToJson()));
    EXPECT_FALSE(Offer());
    EXPECT_EQ(Question(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(PlayerManager::Instance().GetCurrentHeart(), 3);
}

}  // namespace
}  // namespace screenstest
