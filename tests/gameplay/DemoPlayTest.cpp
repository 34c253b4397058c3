// The demo player wins levels through the real touch path: small levels of every kind of
// goal, and a set of the shipped levels once they are there.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "GameplayFixture.h"
#include "board/ResourcesHelper.h"
#include "board_view/BoardView.h"
#include "engine/Screen.h"
#include "gameplay/DemoPlayer.h"
#include "rules/Solver.h"
#include "utils/FileIO.h"

namespace gameplaytest {

using namespace Mahjong;
using namespace Mahjong::Gameplay;
using Data::TileType;

namespace {

constexpr int N = static_cast<int>(TileType::normal);

// A small turtle: a 4 x 3 base, a 2 x 2 middle, a cap; kinds swapped in per goal.
std::vector<std::vector<int>> Turtle(TileType special = TileType::normal, int specials = 0) {
    std::vector<std::vector<int>> r;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y) r.push_back({0, 2 * x, 2 * y, N, 0, 0});
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y) r.push_back({1, 2 + 2 * x, 1 + 2 * y, N, 0, 0});
    for (int i = 0; i < specials; ++i) r.push_back({0, 10 + 2 * (i % 2), 2 * (i / 2), static_cast<int>(special), 0, 0});
    return r;
}

}  // namespace

class DemoTest : public GameplayTest {
protected:
    LevelSummary Play(double seconds = 400) {
        exits_.left.clear();
        engine::Node* node = engine::Node::Create("DemoPlayer");
        auto* demo = node->AddBehaviour<DemoPlayer>();
        demo->game = gp_;
        EXPECT_TRUE(StepUntil([&] { return !exits_.left.empty(); }, seconds));
        EXPECT_GT(demo->TapsMade(), 0);
        return exits_.left.empty() ? LevelSummary{} : exits_.left.front();
    }
};

TEST_F(DemoTest, WinsASmallLevelOfEveryGoal) {
    struct Case {
        const char* goal;
        std::vector<std::vector<int>> records;
        int time = 0;
    };
    std::vector<std::vector<int>> honey = Turtle(TileType::cloth, 2);
    honey.push_back({0, 0, 8, static_cast<int>(TileType::luggage), 0, 0});
    const std::vector<Case> cases = {{"normal", Turtle()},
                                     {"bears", Turtle(TileType::smallBear, 2)},
                                     {"gold", Turtle(TileType::gold, 2)},
                                     {"honey", honey},
                                     {"time", Turtle(), 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal);
        StartLevel(LevelJson(c.records, c.time), 20, false);
        const LevelSummary s = Play();
        EXPECT_EQ(s.result, LevelResult::Win);
        EXPECT_GT(s.score, 0);
        EXPECT_GT(s.turns, 0);
        // Back to a fresh world for the next level.
        game().GetWorld().DestroyScene();
        game().Step();
    }
}

// The line the demo looks for while the level opens is the one it plays: its first touch
// is the first move the solver finds on the dealt board, after one search.
TEST_F(DemoTest, PlaysTheSolversLineFoundWhileTheLevelOpens) {
    StartLevel(LevelJson(Turtle()), 20, false);
    engine::Node* node = engine::Node::Create("DemoPlayer");
    auto* demo = node->AddBehaviour<DemoPlayer>();
    demo->game = gp_;
    ASSERT_NE(gp_->gameplayState(), GameplayState::WaitingUserInput);  // the opening plays
    ASSERT_TRUE(StepUntil([&] { return gp_->gameplayState() == GameplayState::WaitingUserInput; }));
    const SolveResult solved = Solver::Solve(*gp_->attempt());
    ASSERT_EQ(solved.verdict, SolveVerdict::Winnable);
    ASSERT_FALSE(solved.moves.empty());
    ASSERT_TRUE(StepUntil([&] { return gp_->currentSelectedTile() != nullptr; }));
    EXPECT_EQ(gp_->currentSelectedTile()->ID, solved.moves[0].tile1);
    EXPECT_EQ(demo->Replans(), 1);
}

// A free tile whose face's centre lies under a tall stack's pictures: the demo touches the
// part of its face that shows, as a player would. Every value is preset, so the deal changes
// nothing: the only first move is tile 0 with the top of the right tower (value 47), while
// the six-high tower beside tile 0 leans over its face and its free top is drawn over the
// face's centre.
TEST_F(DemoTest, TouchesAFreeTileWhereItShowsBesideATallStack) {
    std::vector<std::vector<int>> records{{0, 0, 0, N, 47, 0}, {6, 6, 0, N, 47, 0}};
    for (int layer = 0; layer <= 5; ++layer) {
        records.push_back({layer, 2, 0, N, 48 + layer, 0});
        records.push_back({layer, 6, 0, N, 48 + layer, 0});
    }
    StartLevel(LevelJson(records), 20, false);
    ASSERT_TRUE(StepUntil([&] { return gp_->gameplayState() == GameplayState::WaitingUserInput; }));
    const auto moves = gp_->attempt()->AvailableMoves();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(std::min(moves[0].tile1, moves[0].tile2), 0);
    Tile* covered = view().GetTile(0);
    ASSERT_EQ(view().CheckForTouchAtWorld(covered->FaceWorldCenter().xy()), view().GetTile(50200));
    const LevelSummary s = Play(120);
    EXPECT_EQ(s.result, LevelResult::Win);
    EXPECT_EQ(s.turns, 7);
}

// The room a finger has on a tile is measured at the scale the board opens at: the camera's
// fit of the level, in design pixels per world unit, is the one the sight numbers compute
// from the board alone.
TEST_F(DemoTest, TheBoardOpensAtTheScaleTheFingersRoomIsMeasuredAt) {
    std::vector<std::vector<int>> wide;  // as wide as the grid: the width decides the fit
    for (int x = 0; x < 24; x += 2) wide.push_back({0, x, 0, N, 0, 0});
    for (const auto& records : {Turtle(), Turtle(TileType::smallBear, 2), wide}) {
        StartLevel(LevelJson(records), 20, false);
        ASSERT_TRUE(StepUntil([&] { return gp_->gameplayState() == GameplayState::WaitingUserInput; }));
        ASSERT_FLOAT_EQ(engine::Screen::DesignHeight(), 1920);
        const float perUnit = engine::Screen::DesignHeight() / (2 * engine::Camera::Main()->OrthographicSize());
        const SightRect fit = FitRectOf(view().Geometry(), gp_->attempt()->board());
        EXPECT_NEAR(perUnit, FittedScale(fit.Width(), fit.Height()), 0.01f);
        game().GetWorld().DestroyScene();
        game().Step();
    }
}

// Shipped levels, one of each kind of goal among the first that have it.
TEST_F(DemoTest, WinsShippedLevelsOfEveryGoal) {
    ResourcesHelper::SetDataRoot(std::filesystem::path(MAHJONG_SOURCE_DIR) / "data");
    std::map<GameCondition, int> picked;
    for (int n = 1; n <= 600 && picked.size() < 5; ++n) {
        auto level = ResourcesHelper::getLevelData(n);
        if (!level) continue;
        for (const auto& [goal, target] : level->gameConditions) {
            if (!picked.count(goal)) picked[goal] = n;
        }
    }
    if (picked.empty()) GTEST_SKIP() << "no shipped levels yet";
    std::set<int> levels;
    for (const auto& [goal, n] : picked) levels.insert(n);
    for (int n : levels) {
        SCOPED_TRACE("level " + std::to_string(n));
        auto text = ResourcesHelper::LoadTextResource(ResourcesHelper::LevelResourcePath(n));
        ASSERT_TRUE(text.ok());
        StartLevel(*text, n, false);
        const LevelSummary s = Play(1200);
        EXPECT_EQ(s.result, LevelResult::Win);
        game().GetWorld().DestroyScene();
        game().Step();
    }
}

}  // namespace gameplaytest
