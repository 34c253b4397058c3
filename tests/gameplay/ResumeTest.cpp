// A level in play survives the end of the process: after K turns the game is killed (no
// quit, no further save), started again and continued; the board, the score, the time and
// the random draws are those from before the kill, and the demo then wins the level.

#include <gtest/gtest.h>

#include <filesystem>

#include "GameplayFixture.h"
#include "board_view/BoardView.h"
#include "gameplay/DemoPlayer.h"
#include "player/PlayerManager.h"
#include "rules/LevelInPlay.h"
#include "utils/RandomUtils.h"

namespace gameplaytest {

using namespace Mahjong;
using namespace Mahjong::Gameplay;
using com::tarnwick::utils::ListExtension;
using com::tarnwick::utils::RandomUtils;

namespace {

constexpr int N = static_cast<int>(Data::TileType::normal);

// Three layers, a preset double-wrapped pair, a time limit.
std::string Level() {
    std::vector<std::vector<int>> r;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y) r.push_back({0, 2 * x, 2 * y, N, 0, 0});
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y) r.push_back({1, 2 + 2 * x, 1 + 2 * y, N, 0, 0});
    r.push_back({0, 12, 0, N, 48, 1});
    r.push_back({0, 12, 4, N, 48, 0});
    return LevelJson(r, 200);
}

}  // namespace

class ResumeTest : public GameplayTest {
protected:
    void Turn() {
        const auto [a, b] = FreePair();
        ASSERT_GE(a, 0);
        TapTile(a);
        TapTile(b);
        ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::WaitingUserInput; }, 10));
    }
    // The game ends without quitting: the scene goes, the player's state is dropped, and
    // what remains is what the last save point wrote.
    void Kill() {
        game().GetWorld().DestroyScene();
        game().Step();
        PlayerManager::ResetInstance();
        gp_ = nullptr;
    }
};

TEST_F(ResumeTest, KilledAfterTurnsContinuesExactlyAndTheDemoWinsIt) {
    constexpr int K = 3;
    StartLevel(Level(), 20);
    for (int k = 0; k < K; ++k) Turn();
    StepSeconds(2.5);  // the clock runs after the first touch
    gp().PauseGame();  // the phone sends the game to the background
    ASSERT_EQ(gp().gameplayState(), GameplayState::Pause);
    const LevelInPlay before = gp().CaptureInPlay();
    EXPECT_EQ(before.turns, K);
    EXPECT_LT(before.timeLeft, 200.f);
    EXPECT_GT(before.score, 0);
    Kill();

    // The next start finds the level in play and continues it.
    auto text = PlayerManager::Instance().LoadLevelInPlay();
    ASSERT_TRUE(text.has_value());
    auto saved = LevelInPlay::FromJson(*text, "levelInPlay");
    ASSERT_TRUE(saved.ok()) << saved.error().Message();
    EXPECT_EQ(saved->level, 20);
    com::tarnwick::utils::SeedAllGenerators(999);  // a new process draws from elsewhere
    GamePlay::resumeState = std::move(*saved);
    StartLevel(Level(), 20);

    const LevelInPlay after = gp().CaptureInPlay();
    EXPECT_EQ(after.attempt, before.attempt);  // every tile with its value and wrap, the counters
    EXPECT_EQ(gp().score.Value(), before.score);
    EXPECT_FLOAT_EQ(gp().timeLimit.Value(), before.timeLeft);
    EXPECT_EQ(gp().stepCounter.Value(), K);
    EXPECT_FLOAT_EQ(gp().comboSystem().Multiplier(), before.comboMultiplier);
    EXPECT_LE(gp().comboSystem().MeterValue(), before.comboMeter);  // it drains from where it was
    EXPECT_GT(gp().comboSystem().MeterValue(), before.comboMeter - 0.05f);
    // The clock waits for the first touch after the resume.
    StepSeconds(1);
    EXPECT_FLOAT_EQ(gp().timeLimit.Value(), before.timeLeft);
    EXPECT_EQ(RandomUtils::Generator().GetState(), before.random);
    EXPECT_EQ(ListExtension::Generator().GetState(), before.shuffleRandom);
    EXPECT_EQ(view().tilesList.size(), before.attempt.tiles.size());
    // Every tile's picture has come down onto its place: the board is seen, not only
    // counted.
    for (Tile* t : view().tilesList) {
        ASSERT_NE(t->Visual(), nullptr);
        EXPECT_NEAR(t->Visual()->LocalPosition().y, 0.f, 1e-3f) << t->GetNode()->Name();
    }
    // The double-wrapped tile still shows its wrap on the board the player sees.
    bool wrapped = false;
    for (const auto& t : gp().attempt()->board().tilesList())
        wrapped = wrapped || t->wrappedType != Data::WrappedType::None;
    EXPECT_TRUE(wrapped);

    exits_.left.clear();
    auto* demo = engine::Node::Create("DemoPlayer")->AddBehaviour<DemoPlayer>();
    demo->game = gp_;
    ASSERT_TRUE(StepUntil([&] { return !exits_.left.empty(); }, 300));
    EXPECT_EQ(exits_.left.front().result, LevelResult::Win);
    EXPECT_GT(exits_.left.front().turns, K);
    // The level is over: nothing is left to continue.
    EXPECT_FALSE(std::filesystem::exists(PlayerManager::Instance().LevelInPlayPath()));
}

TEST_F(ResumeTest, EveryTurnIsSavedAndALostLevelLeavesNothing) {
    StartLevel(Level(), 20);
    const auto file = PlayerManager::Instance().LevelInPlayPath();
    ASSERT_TRUE(std::filesystem::exists(file));  // from the start of play: the heart is spent
    for (int k = 1; k <= 2; ++k) {
        Turn();
        const auto saved = LevelInPlay::FromJson(*PlayerManager::Instance().LoadLevelInPlay(), "levelInPlay");
        ASSERT_TRUE(saved.ok()) << saved.error().Message();
        EXPECT_EQ(saved->turns, k);
        EXPECT_EQ(saved->attempt, gp().attempt()->Capture());
    }
    gp().PlayEndGameLose();
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Going to the background keeps what a turn has not: here the tile just selected.
TEST_F(ResumeTest, GoingToTheBackgroundKeepsTheLevelAsItIsNow) {
    StartLevel(Level(), 20);
    Turn();
    const auto [a, b] = FreePair();
    ASSERT_GE(a, 0);
    TapTile(a);
    ASSERT_TRUE(gp().currentSelectedTile());
    EXPECT_EQ(LevelInPlay::FromJson(*PlayerManager::Instance().LoadLevelInPlay(), "f")->selectedTile, -1);
    ASSERT_TRUE(game().HasBackgroundHandler());
    game().InjectBackground();
    game().Step();
    const auto saved = LevelInPlay::FromJson(*PlayerManager::Instance().LoadLevelInPlay(), "levelInPlay");
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved->selectedTile, a);
    EXPECT_EQ(saved->touches, gp().clickCounter.Value());
}

// A state that does not belong to the level as it is now is not continued: the level
// starts afresh and the player loses nothing but the old attempt.
TEST_F(ResumeTest, AStateOfAnotherLevelVersionStartsAfresh) {
    StartLevel(Level(), 20);
    Turn();
    LevelInPlay stale = gp().CaptureInPlay();
    Kill();
    struct Case {
        const char* what;
        void (*change)(LevelInPlay&);
    };
    const Case cases[] = {
        {"the level file changed", [](LevelInPlay& s) { s.levelHash = "0000000000000000"; }},
        {"a tile where the level has none", [](LevelInPlay& s) { s.attempt.tiles.push_back({0, 20, 20, N, 3, 0}); }},
        {"two tiles on one place", [](LevelInPlay& s) { s.attempt.tiles.push_back(s.attempt.tiles.front()); }},
        {"a counter above its start", [](LevelInPlay& s) { s.attempt.counters.totalNormalAndWrappedTiles = 999; }},
        // Kept states that could never be won.
        {"one tile removed", [](LevelInPlay& s) { s.attempt.tiles.pop_back(); }},
        {"a tile changed to a bear", [](LevelInPlay& s) { s.attempt.tiles.front()[3] = 2; }},
        {"no tiles", [](LevelInPlay& s) { s.attempt.tiles.clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelInPlay s = stale;
        c.change(s);
        GamePlay::resumeState = s;
        StartLevel(Level(), 20);
        EXPECT_EQ(gp().stepCounter.Value(), 0);
        EXPECT_EQ(gp().attempt()->board().TileCount(), 18u);
        Kill();
    }
}

}  // namespace gameplaytest
