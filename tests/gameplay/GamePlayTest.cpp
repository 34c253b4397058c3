// The gameplay scene played through pointer events: the timer, pause and the back key,
// selection and shakes, combo scoring, bears and the honey bag, stars and the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GameplayFixture.h"
#include "board_view/BoardView.h"
#include "gameplay/GameplayUI.h"
#include "gameplay/anim/AnimationController.h"
#include "player/PlayerManager.h"
#include "services/MessageEventSystem.h"

namespace gameplaytest {

using namespace Mahjong;
using namespace Mahjong::Gameplay;
using Data::TileType;

namespace {

constexpr int N = static_cast<int>(TileType::normal);

// n free tiles side by side with gaps, values in pairs 1,1,2,2,...: every tile is free.
std::vector<std::vector<int>> SpacedPairs(int pairs, int row = 0) {
    std::vector<std::vector<int>> r;
    for (int i = 0; i < 2 * pairs; ++i) r.push_back({0, 4 * (i % 5), row + 3 * (i / 5), N, 1 + i / 2, 0});
    return r;
}

int Id(int layer, int x, int y) { return layer * 10000 + x * 100 + y; }

// Records every broadcast.
struct EventLog : MessageEventSystem::IMessageEventHandler {
    std::vector<std::string> events;
    EventLog() { MessageEventSystem::Register(this); }
    ~EventLog() override { MessageEventSystem::UnRegister(this); }
    void handle(const std::string& m) override { events.push_back(m); }
    int Count(const std::string& m) const { return static_cast<int>(std::count(events.begin(), events.end(), m)); }
};

}  // namespace

TEST_F(GameplayTest, OpeningEndsInPlayAndBroadcastsTheStart) {
    EventLog log;
    StartLevel(LevelJson(SpacedPairs(3)), 7, false);
    EXPECT_EQ(gp().gameplayState(), GameplayState::Init);
    ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::WaitingUserInput; }, 10));
    EXPECT_EQ(log.Count("onGameplayStart"), 1);
    EXPECT_EQ(gp().totalNormalAndWrappedTiles.Value(), 6);
    EXPECT_EQ(view().tilesList.size(), 6u);
    EXPECT_FLOAT_EQ(gp().maxScore(), 60.f);  // 2 x 5 x 6
}

TEST_F(GameplayTest, TimerWaitsForTheFirstTouchAndStopsWhilePaused) {
    ScriptedPopups popups;
    GameHooks::SetPopups(&popups);
    // A covered tile: touching it shakes it, and starts the clock.
    auto records = SpacedPairs(2);
    records.push_back({1, 0, 0, N, 9, 0});
    records.push_back({0, 12, 6, N, 9, 0});
    StartLevel(LevelJson(records, 100), 20);
    ASSERT_TRUE(gp().HasGoal(GameCondition::timeLimit));
    StepSeconds(3);
    EXPECT_FLOAT_EQ(gp().timeLimit.Value(), 100.f);
    EXPECT_EQ(ui().missionTime->number->Text(), "01:40");

    TapTile(Id(0, 0, 0));  // under the layer-1 tile
    EXPECT_TRUE(gp().userTouchedTile());
    StepSeconds(2);
    EXPECT_NEAR(gp().timeLimit.Value(), 98.f, 0.05f);

    game().InjectBack();
    game().Step();
    ASSERT_EQ(gp().gameplayState(), GameplayState::Pause);
    ASSERT_EQ(popups.pauses, 1);
    const float paused = gp().timeLimit.Value();
    StepSeconds(5);
    EXPECT_FLOAT_EQ(gp().timeLimit.Value(), paused);

    popups.Answer(popups.resume);
    EXPECT_EQ(gp().gameplayState(), GameplayState::WaitingUserInput);
    StepSeconds(1);
    EXPECT_NEAR(gp().timeLimit.Value(), paused - 1.f, 0.05f);
}

TEST_F(GameplayTest, TimeRunningOutOffersMoreTime) {
    StartLevel(LevelJson(SpacedPairs(2), 2), 20);
    TapTile(FreePair().first);
    ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::WaitingUserUseItem; }, 3));
    EXPECT_FLOAT_EQ(gp().timeLimit.Value(), 0.f);
    EXPECT_EQ(ui().missionTime->number->Text(), "00:00");
    // The toast after 1.5 s, the offer 1 s later; it is the player's first, so free.
    StepSeconds(1.4);
    EXPECT_EQ(gp().lastToast(), "");
    StepSeconds(0.2);
    EXPECT_EQ(gp().lastToast(), "Time's up!");
    EXPECT_EQ(gp().pendingPopup(), PendingPopup::None);
    StepSeconds(1.0);
    EXPECT_EQ(gp().pendingPopup(), PendingPopup::ItemOffer);
    EXPECT_EQ(gp().pendingOfferItem(), ItemType::Time);
    EXPECT_TRUE(gp().pendingOfferFree());
    EXPECT_TRUE(PlayerManager::Instance().GetProfile().tutorialFreeItemTimeDone);
}

TEST_F(GameplayTest, BackKeyIsRefusedOutsidePlay) {
    ScriptedPopups popups;
    GameHooks::SetPopups(&popups);
    StartLevel(LevelJson(SpacedPairs(3)), 7, false);
    ASSERT_EQ(gp().gameplayState(), GameplayState::Init);
    game().InjectBack();
    game().Step();
    EXPECT_EQ(gp().gameplayState(), GameplayState::Init);
    EXPECT_EQ(popups.pauses, 0);

    ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::WaitingUserInput; }));
    gp().SetGameplayState(GameplayState::UsingItem);
    game().InjectBack();
    game().Step();
    EXPECT_EQ(gp().gameplayState(), GameplayState::UsingItem);
    EXPECT_EQ(popups.pauses, 0);
    gp().SetGameplayState(GameplayState::WaitingUserInput);
    game().InjectBack();
    game().Step();
    EXPECT_EQ(gp().gameplayState(), GameplayState::Pause);
    EXPECT_EQ(popups.pauses, 1);
}

TEST_F(GameplayTest, BlockedTileShakesWithItsBlockersAndKeepsTheSelection) {
    // A tile with neighbours on both sides and one lying over its right half; two free
    // tiles elsewhere.
    std::vector<std::vector<int>> records = {{0, 0, 0, N, 1, 0}, {0, 2, 0, N, 2, 0}, {0, 4, 0, N, 3, 0},
                                             {1, 3, 0, N, 1, 0}, {0, 10, 0, N, 2, 0}, {0, 14, 0, N, 3, 0}};
    StartLevel(LevelJson(records));
    TapTile(Id(0, 10, 0));
    ASSERT_TRUE(gp().currentSelectedTile());
    EXPECT_EQ(gp().currentSelectedTile()->ID, Id(0, 10, 0));

    // On the uncovered left half of the middle tile.
    const engine::Vec3 mid = view().GetTile(Id(0, 2, 0))->GetNode()->WorldPosition();
    ASSERT_TRUE(game().InjectTapAtWorld({mid.x - 0.8f * view().cellWidth, mid.y}));
    game().Step();
    for (int id : {Id(0, 2, 0), Id(0, 0, 0), Id(0, 4, 0), Id(1, 3, 0)}) {
        EXPECT_TRUE(view().GetTile(id)->isPlayingShake) << id;
    }
    EXPECT_FALSE(view().GetTile(Id(0, 14, 0))->isPlayingShake);
    EXPECT_EQ(gp().currentSelectedTile()->ID, Id(0, 10, 0));
    EXPECT_EQ(gp().clickCounter.Value(), 1);  // the blocked touch counts no click
    StepSeconds(0.4);
    EXPECT_FALSE(view().GetTile(Id(0, 2, 0))->isPlayingShake);
}

TEST_F(GameplayTest, SelectionMovesToANonMatchingTileAndAPairLeaves) {
    StartLevel(LevelJson(SpacedPairs(2)));
    const int a1 = Id(0, 0, 0), a2 = Id(0, 4, 0), b1 = Id(0, 8, 0);
    TapTile(a1);
    TapTile(a1);
    EXPECT_EQ(gp().currentSelectedTile()->ID, a1);
    TapTile(b1);
    EXPECT_EQ(gp().currentSelectedTile()->ID, b1);
    TapTile(Id(0, 12, 0));
    EXPECT_FALSE(gp().currentSelectedTile());
    EXPECT_FALSE(gp().attempt()->board().HasTile(b1));
    EXPECT_EQ(gp().score.Value(), 10);
    EXPECT_EQ(gp().totalNormalAndWrappedTiles.Value(), 2);
    EXPECT_EQ(view().GetTile(b1), nullptr);
    TapTile(a1);
    TapTile(a2);
    EXPECT_EQ(gp().gameplayState(), GameplayState::EndGame);
    EXPECT_EQ(gp().Summary().result, LevelResult::Win);
}

// Pairs matched at chosen intervals: the score follows the combo multiplier.
TEST_F(GameplayTest, ComboMultiplierScoresPairsMatchedHalfASecondApart) {
    StartLevel(LevelJson(SpacedPairs(7)));
    const std::vector<int> expected = {10, 10, 10, 20, 30};
    int before = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        auto [a, b] = FreePair();
        ASSERT_GE(a, 0);
        TapTile(a);
        TapTile(b);
        EXPECT_EQ(gp().score.Value() - before, expected[i]) << "pair " << i;
        before = gp().score.Value();
        StepSeconds(0.5 - 2 * kStep);
    }
    EXPECT_FLOAT_EQ(gp().comboSystem().Multiplier(), 3.f);
    EXPECT_EQ(ui().comboPresenter().multiplierText->Text(), "x3");
    // Left alone the meter drains (5 s at x3) and the multiplier falls to x1 in one step.
    StepSeconds(5.5);
    EXPECT_FLOAT_EQ(gp().comboSystem().Multiplier(), 1.f);
    EXPECT_EQ(ui().comboPresenter().multiplierText->Text(), "x1");
}

TEST_F(GameplayTest, FreeingTheTopBearFreesTheBearsBeneathInOneTurn) {
    EventLog log;
    const int B = static_cast<int>(TileType::smallBear);
    std::vector<std::vector<int>> records = {{0, 0, 0, B, 0, 0}, {1, 0, 0, B, 0, 0}, {2, 0, 0, N, 5, 0},
                                             {0, 6, 0, N, 5, 0}, {0, 10, 0, N, 7, 0}, {0, 14, 0, N, 7, 0}};
    StartLevel(LevelJson(records));
    ASSERT_EQ(gp().gameConditions(), std::vector<GameCondition>{GameCondition::rescueBear});
    EXPECT_EQ(gp().totalBear.Value(), 2);
    TapTile(Id(2, 0, 0));
    TapTile(Id(0, 6, 0));
    EXPECT_EQ(gp().gameplayState(), GameplayState::PlayingAnimation);
    EXPECT_EQ(gp().totalBear.Value(), 0);
    EXPECT_FALSE(gp().attempt()->board().HasTile(Id(0, 0, 0)));
    EXPECT_FALSE(gp().attempt()->board().HasTile(Id(1, 0, 0)));
    EXPECT_EQ(gp().score.Value(), 10 + 2 * 25);
    EXPECT_EQ(log.Count("onFreeBear"), 0);  // after the bears' animations
    ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::EndGame; }, 5));
    EXPECT_EQ(log.Count("onFreeBear"), 1);
    // Won with two normal tiles left: 25 each.
    EXPECT_EQ(gp().score.Value(), 60 + 50);
}

TEST_F(GameplayTest, LastHoneyTilePacksTheBagInTheSameTurn) {
    const int C = static_cast<int>(TileType::cloth), L = static_cast<int>(TileType::luggage);
    std::vector<std::vector<int>> records = {{0, 0, 6, L, 0, 0},  {0, 0, 0, C, 0, 0},  {1, 0, 0, N, 5, 0},
                                             {0, 6, 0, N, 5, 0},  {0, 12, 0, C, 0, 0}, {0, 12, 6, N, 8, 0},
                                             {0, 16, 6, N, 8, 0}, {1, 12, 0, N, 9, 0}, {0, 16, 0, N, 9, 0}};
    StartLevel(LevelJson(records));
    ASSERT_TRUE(gp().HasGoal(GameCondition::luggage));
    const int bag = view().luggageTileID;
    ASSERT_EQ(bag, Id(0, 0, 6));
    EXPECT_EQ(gp().totalCloth.Value(), 2);
    TapTile(Id(1, 0, 0));
    TapTile(Id(0, 6, 0));
    EXPECT_EQ(gp().totalCloth.Value(), 1);
    EXPECT_EQ(gp().totalLuggage.Value(), 1);
    EXPECT_TRUE(gp().attempt()->board().HasTile(bag));
    ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::WaitingUserInput; }, 5));
    TapTile(Id(1, 12, 0));
    TapTile(Id(0, 16, 0));
    EXPECT_EQ(gp().gameplayState(), GameplayState::PlayingAnimation);
    EXPECT_EQ(gp().totalCloth.Value(), 0);
    EXPECT_EQ(gp().totalLuggage.Value(), 0);
    EXPECT_FALSE(gp().attempt()->board().HasTile(bag));
    EXPECT_EQ(view().GetTile(bag), nullptr);
    ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::EndGame; }, 6));
    EXPECT_EQ(gp().Summary().result, LevelResult::Win);
}

TEST_F(GameplayTest, StarsAtThreeQuartersAndJustBelow) {
    struct Case {
        int score;
        float max;
        int stars;
    };
    for (const Case& c : {Case{200, 200, 3}, Case{250, 200, 3}, Case{750, 1000, 2}, Case{749, 1000, 1},
                          Case{500, 1000, 1}, Case{499, 1000, 0}, Case{0, 70, 0}}) {
        EXPECT_EQ(GamePlay::CalculateStars(c.score, c.max), c.stars) << c.score << "/" << c.max;
    }
    // 2 x (25 x 2 bears + 5 x 10 normal tiles); level 1 always 70.
    Data::LevelData data;
    data.countBears = 2;
    data.countNormal = 10;
    EXPECT_FLOAT_EQ(GamePlay::MaxScoreOf(data, 9), 200.f);
    EXPECT_FLOAT_EQ(GamePlay::MaxScoreOf(data, 1), 70.f);
}

TEST_F(GameplayTest, SkipWinsAtOnceWithTenThousandPoints) {
    StartLevel(LevelJson(SpacedPairs(2)));
    gp().SkipLevel();
    EXPECT_EQ(gp().gameplayState(), GameplayState::EndGame);
    EXPECT_EQ(gp().pendingPopup(), PendingPopup::Win);
    EXPECT_EQ(gp().score.Value(), 10000 + 4 * 25);
    EXPECT_EQ(gp().stars(), 3);
    // Nothing answers touches any more.
    TapTile(Id(0, 0, 0));
    EXPECT_FALSE(gp().currentSelectedTile());
}

// Leaving hands the scene flow one typed summary, once, whatever calls Back afterwards.
TEST_F(GameplayTest, LeavingHandsTheFlowTheLevelsSummaryOnce) {
    struct Case {
        const char* name;
        bool win;
        bool playTest;
        LevelResult result;
    };
    for (const Case& c : {Case{"won", true, false, LevelResult::Win}, Case{"given up", false, false, LevelResult::Quit},
                          Case{"play-test won", true, true, LevelResult::Win}}) {
        SCOPED_TRACE(c.name);
        exits_.left.clear();
        GamePlay::toolTest = c.playTest;
        StartLevel(LevelJson(SpacedPairs(1)));
        if (c.win) {
            TapTile(Id(0, 0, 0));
            TapTile(Id(0, 4, 0));
            ASSERT_EQ(gp().gameplayState(), GameplayState::EndGame);
        }
        gp().Back();
        gp().Back();
        ASSERT_EQ(exits_.left.size(), 1u);
        const LevelSummary& left = exits_.left[0];
        EXPECT_EQ(left.result, c.result);
        EXPECT_EQ(left.playTest, c.playTest);
        EXPECT_EQ(left.level, 7);
        EXPECT_EQ(left.score, c.win ? 10 : 0);
        EXPECT_EQ(left.turns, c.win ? 1 : 0);
        EXPECT_EQ(left.stars, c.win ? 1 : 0);  // 10 of 20
    }
    GamePlay::toolTest = false;
}

}  // namespace gameplaytest

namespace gameplaytest {

// The whole board shows between the HUD's bars, where touches reach the tiles.
TEST_F(GameplayTest, CameraFitShowsEveryTileBetweenTheBars) {
    for (const auto& records : {std::vector<std::vector<int>>{{0, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 1, 0}},
                                // tall: a column of tiles as high as the board, and the honey bag
                                [] {
                                    const int L = static_cast<int>(Data::TileType::luggage);
                                    std::vector<std::vector<int>> r;
                                    for (int y = 0; y < 12; ++y) r.push_back({0, 6, 2 * y, 1, 1 + y / 2, 0});
                                    r.push_back({0, 0, 0, L, 0, 0});
                                    return r;
                                }()}) {
        StartLevel(LevelJson(records));
        const engine::Rect area = ui().gameplayArea;
        for (Tile* tile : view().tilesList) {
            engine::Vec2 world;
            ASSERT_TRUE(view().TileTouchPoint(tile->ID, world));
            // Both corners of the face, not just its centre.
            const engine::Vec2 half = tile->SpriteSize() * 0.5f;
            for (const engine::Vec2 corner : {world - half, world + half}) {
                const engine::Vec2 screen = engine::Camera::Main()->WorldToScreenPoint({corner.x, corner.y, 0});
                const engine::Vec2 canvas{screen.x - 540, screen.y - 960};
                EXPECT_TRUE(area.Contains(canvas)) << tile->ID << " at " << canvas.x << "," << canvas.y;
            }
            // And a touch there reaches the tile, not the HUD.
            EXPECT_EQ(view().CheckForTouchAtWorld(world), tile);
        }
        game().GetWorld().DestroyScene();
        game().Step();
    }
}

TEST_F(GameplayTest, TouchingAStoneBlockShakesOnlyTheBlock) {
    const int B = static_cast<int>(Data::TileType::block);
    StartLevel(LevelJson({{0, 0, 0, B, 0, 0}, {0, 2, 0, 1, 1, 0}, {0, 8, 0, 1, 1, 0}}));
    TapTile(0);
    EXPECT_TRUE(view().GetTile(0)->isPlayingShake);
    EXPECT_FALSE(view().GetTile(200)->isPlayingShake);
    EXPECT_FALSE(gp().currentSelectedTile());
}

}  // namespace gameplaytest

namespace gameplaytest {

// With no touch and nothing moving, the scene lets the loop sleep; a touch wakes it.
TEST_F(GameplayTest, AnIdleLevelLetsTheLoopSleep) {
    std::vector<std::vector<int>> records;
    for (int i = 0; i < 6; ++i) records.push_back({0, 4 * i, 0, 1, 1 + i / 2, 0});
    StartLevel(LevelJson(records, 300), 20);
    EXPECT_TRUE(StepUntil([this] { return game().Idle(); }, 3));
    TapTile(0);
    TapTile(400);
    EXPECT_FALSE(game().Idle());
    // The timer runs from the first touch on, so the level keeps stepping while timed.
    StepSeconds(12);
    EXPECT_FALSE(game().Idle());
    EXPECT_LT(gp().timeLimit.Value(), 290.f);
    EXPECT_FLOAT_EQ(gp().comboSystem().Multiplier(), 1.f);  // the meter drained meanwhile
}

TEST_F(GameplayTest, AnUntimedLevelSleepsOnceTheMeterHasDrained) {
    std::vector<std::vector<int>> records;
    for (int i = 0; i < 6; ++i) records.push_back({0, 4 * i, 0, 1, 1 + i / 2, 0});
    StartLevel(LevelJson(records));
    TapTile(0);
    TapTile(400);
    EXPECT_GT(gp().comboSystem().MeterValue() + (gp().comboSystem().IsFilling() ? 1.f : 0.f), 0.f);
    EXPECT_TRUE(StepUntil([this] { return game().Idle(); }, 8));
    EXPECT_FLOAT_EQ(gp().comboSystem().MeterValue(), 0.f);
    EXPECT_FLOAT_EQ(gp().comboSystem().Multiplier(), 1.f);
}

}  // namespace gameplaytest

namespace gameplaytest {

// The level's way through its popups: a loss offers a retry, the retry goes through the
// level start popup to a new attempt, and the win popup's next leaves the level.
TEST_F(GameplayTest, ThePopupsTakeThePlayerThroughARetryAndFromTheWin) {
    ScriptedPopups popups;
    GameHooks::SetPopups(&popups);
    const std::vector<LevelSummary>& left = exits_.left;
    StartLevel(LevelJson(SpacedPairs(2)));
    gp().PlayEndGameLose();
    ASSERT_TRUE(popups.retry);
    popups.Answer(popups.retry);
    ASSERT_TRUE(popups.play);
    EXPECT_EQ(gp().pendingPopup(), PendingPopup::LevelStart);
    popups.Answer(popups.play);
    EXPECT_EQ(gp().gameplayState(), GameplayState::Init);
    ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::WaitingUserInput; }, 10));
    TapTile(Id(0, 0, 0));
    TapTile(Id(0, 4, 0));
    TapTile(Id(0, 8, 0));
    TapTile(Id(0, 12, 0));
    ASSERT_TRUE(StepUntil([&popups] { return static_cast<bool>(popups.next); }, 10));
    EXPECT_TRUE(left.empty());
    popups.Answer(popups.next);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].result, LevelResult::Win);
}

}  // namespace gameplaytest

namespace gameplaytest {
namespace {

engine::Rect Bounds(engine::Node* n, engine::Rect local) {
    const engine::Affine& w = n->WorldTransform();
    const engine::Vec2 a = w.Apply(engine::Vec2{local.x, local.y});
    const engine::Vec2 b = w.Apply(engine::Vec2{local.x + local.w, local.y + local.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

std::string Show(const engine::Rect& r) {
    return "[" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
           std::to_string(int(r.h)) + "]";
}

}  // namespace

// Every pair of goals the levels have, with their widest numbers, fits between the score and
// the combo orb's ring: no display touches the orb, the score or the other display, and each
// number stays clear of its own icon.
TEST_F(GameplayTest, TheGoalRowFitsBeforeTheComboOrbForEveryCombinationOfGoals) {
    using G = GameCondition;
    StartLevel(LevelJson(SpacedPairs(2)));
    const std::vector<std::vector<G>> combinations = {
        {G::normal},         {G::rescueBear},         {G::collectGold},          {G::luggage},
        {G::collectGold, G::luggage}, {G::rescueBear, G::collectGold}, {G::rescueBear, G::luggage},
        {G::timeLimit, G::collectGold}, {G::timeLimit, G::luggage},   {G::timeLimit, G::normal},
        {G::timeLimit, G::rescueBear}};
    ui().scoreText->SetText("12345");
    for (const auto& goals : combinations) {
        ui().SetMissionUIEnable(goals);
        for (G g : goals) {
            if (g == G::timeLimit) ui().missionTime->setTime(59 * 60 + 59);
            else ui().MissionFor(g)->setNumber(144);
        }
        game().Step();
        game().Step();
        // The orb with its ring, and the score, as drawn.
        ComboPresenter& combo = ui().comboPresenter();
        engine::Rect orb = Bounds(combo.ringSegments[0]->Parent(), {-GameplayUI::COMBO_RING_RADIUS,
                                                                       -GameplayUI::COMBO_RING_RADIUS,
                                                                       2 * GameplayUI::COMBO_RING_RADIUS,
                                                                       2 * GameplayUI::COMBO_RING_RADIUS});
        const engine::Vec2 scoreSize = ui().scoreText->DrawnSize();
        ASSERT_GT(scoreSize.x, 0);
        const engine::Rect score =
            Bounds(ui().scoreText->GetNode(), {-scoreSize.x / 2, -scoreSize.y / 2, scoreSize.x, scoreSize.y});
        std::vector<engine::Rect> shown;
        for (G g : goals) {
            GameplayMissionUI* m = ui().MissionFor(g);
            const std::string what = std::string(GameConditionName(g)) + " of " + std::to_string(goals.size());
            engine::Node* icon = m->GetNode()->Find("Icon");
            ASSERT_NE(icon, nullptr);
            const engine::Vec2 is = icon->Get<engine::SpriteRenderer>()->Size();
            const engine::Rect iconRect = Bounds(icon, {-is.x / 2, -is.y / 2, is.x, is.y});
            const engine::Vec2 ts = m->number->DrawnSize();
            ASSERT_GT(ts.x, 0) << what;
            const engine::Rect text = Bounds(m->number->GetNode(), {0, -ts.y / 2, ts.x, ts.y});
            EXPECT_FALSE(iconRect.Overlaps(text)) << what << " icon " << Show(iconRect) << " text " << Show(text);
            EXPECT_GE(iconRect.w, 0.6f * GameplayUI::GOAL_ICON_SIZE) << what;  // still readable
            for (const engine::Rect& r : {iconRect, text}) {
                EXPECT_FALSE(r.Overlaps(orb)) << what << " " << Show(r) << " orb " << Show(orb);
                EXPECT_FALSE(r.Overlaps(score)) << what << " " << Show(r) << " score " << Show(score);
                EXPECT_LE(r.y + r.h, engine::Screen::DesignHeight() / 2) << what;  // inside the top bar
                EXPECT_GE(r.y, engine::Screen::DesignHeight() / 2 - 183) << what;  // above the score bar and its stars
                for (const engine::Rect& other : shown) EXPECT_FALSE(r.Overlaps(other)) << what << " " << Show(r);
            }
            shown.push_back(iconRect);
            shown.push_back(text);
        }
    }
}

// The combo orb's number, from x1 to the widest x10, stays on the orb's violet disc and
// under the star at the top of the orb's picture (drawn from 0.145 to 0.295 of the
// picture's size above its centre, its disc 0.32 of it in radius).
TEST_F(GameplayTest, TheComboNumberStaysOnTheOrbUnderItsStar) {
    StartLevel(LevelJson(SpacedPairs(2)));
    ComboPresenter& combo = ui().comboPresenter();
    engine::Node* orb = combo.comboOrb;
    const engine::Vec2 size = orb->Get<engine::SpriteRenderer>()->Size();
    ASSERT_GT(size.x, 0);
    const engine::Rect star = Bounds(orb, {-0.075f * size.x, 0.145f * size.y, 0.15f * size.x, 0.15f * size.y});
    const engine::Rect disc = Bounds(orb, {-0.32f * size.x, -0.32f * size.y, 0.64f * size.x, 0.64f * size.y});
    for (int m = 1; m <= static_cast<int>(ComboSystem::MAX_MULTIPLIER); ++m) {
        const std::string text = "x" + std::to_string(m);
        combo.multiplierText->SetText(text);
        game().Step();
        const engine::Vec2 ts = combo.multiplierText->DrawnSize();
        ASSERT_GT(ts.x, 0) << text;
        // The ink of a line is about 0.75 of its height, centred a little low.
        const engine::Rect ink = Bounds(combo.multiplierText->GetNode(), {-ts.x / 2, -ts.y * 0.4f, ts.x, ts.y * 0.75f});
        EXPECT_FALSE(ink.Overlaps(star)) << text << " " << Show(ink) << " star " << Show(star);
        EXPECT_GE(ink.x, disc.x) << text << " " << Show(ink) << " disc " << Show(disc);
        EXPECT_LE(ink.x + ink.w, disc.x + disc.w) << text << " " << Show(ink) << " disc " << Show(disc);
        EXPECT_GE(ink.y, disc.y) << text;
    }
}

}  // namespace gameplaytest

namespace gameplaytest {

// The star of a star tile flies to the combo orb on the HUD, in front of the top bar, and
// stays on the orb while the camera refits the board, until the meter has drained.
TEST_F(GameplayTest, TheStarEffectStaysOnTheComboOrbInFrontOfTheTopBar) {
    auto records = SpacedPairs(3);
    records.push_back({0, 0, 9, static_cast<int>(TileType::star), 0, 0});
    StartLevel(LevelJson(records), 20);
    TapTile(Id(0, 0, 9));
    StepSeconds(0.7);
    AnimationController* anim = gp().animationController;
    ASSERT_NE(anim, nullptr);
    engine::Node* star = anim->EffectStarOnOrb();
    ASSERT_NE(star, nullptr);
    ASSERT_TRUE(star->ActiveInHierarchy());
    engine::Node* orb = ui().comboPresenter().comboOrb;
    const auto onOrb = [&](const char* when) {
        EXPECT_NEAR(star->WorldPosition().x, orb->WorldPosition().x, 0.5f) << when;
        EXPECT_NEAR(star->WorldPosition().y, orb->WorldPosition().y, 0.5f) << when;
    };
    onOrb("arrived");
    // Drawn on the HUD, after the top bar.
    ASSERT_EQ(star->GetInParent<engine::Canvas>(), ui().GetNode()->Get<engine::Canvas>());
    const auto siblings = star->Parent()->Parent()->Children();
    const auto indexOf = [&](engine::Node* n) {
        return std::find(siblings.begin(), siblings.end(), n) - siblings.begin();
    };
    engine::Node* topBar = star->Parent()->Parent()->Find("TopBar");
    ASSERT_NE(topBar, nullptr);
    EXPECT_LT(indexOf(topBar), indexOf(star->Parent()));
    // A camera refit moves the board, not the star.
    ui().ZoomOutCamera();
    StepSeconds(0.5);
    onOrb("after a zoom");
    TapTile(Id(0, 0, 0));
    TapTile(Id(0, 4, 0));
    StepSeconds(1.5);
    onOrb("after a turn's refit");
    EXPECT_TRUE(star->ActiveInHierarchy());
    // Hidden once the boost has drained.
    ASSERT_TRUE(StepUntil([&] { return !star->ActiveInHierarchy(); }, 15));
    StepSeconds(0.1);
    EXPECT_FLOAT_EQ(gp().comboSystem().Multiplier(), 1.f);
}

}  // namespace gameplaytest

namespace gameplaytest {
namespace {

// Every way into a level hands the level scene one request, which replaces the whole
// earlier one: no booster, resumed state or play-test of an earlier start is left behind.
TEST(LevelRequests, AHandedRequestReplacesEverythingOfTheOneBefore) {
    Data::LevelData data;
    data.gameConditions.Set(GameCondition::normal, 10);
    LevelInPlay state;
    state.level = 9;
    struct Case {
        const char* what;
        LevelRequest request;
        int level;
        bool toolTest;
        std::optional<std::vector<ItemType>> boosters;
        bool resumed;
    };
    const Case cases[] = {
        {"continued", LevelRequest::Continue(9, data, state), 9, false, std::nullopt, true},
        {"played with boosters", LevelRequest::Play(5, data, std::vector{ItemType::Bee}), 5, false,
         std::vector{ItemType::Bee}, false},
        {"play-tested", LevelRequest::PlayTest(data), 0, true, std::nullopt, false},
        {"played straight", LevelRequest::Play(7, data), 7, false, std::nullopt, false},
        {"continued again", LevelRequest::Continue(9, data, state), 9, false, std::nullopt, true},
        {"played with none chosen", LevelRequest::Play(6, data, std::vector<ItemType>{}), 6, false,
         std::vector<ItemType>{}, false},
    };
    for (const Case& c : cases) {
        GamePlay::Hand(c.request);
        EXPECT_EQ(GamePlay::level, c.level) << c.what;
        ASSERT_TRUE(GamePlay::levelData.has_value()) << c.what;
        EXPECT_EQ(GamePlay::levelData->gameConditions.TryGet(GameCondition::normal), 10) << c.what;
        EXPECT_EQ(GamePlay::toolTest, c.toolTest) << c.what;
        EXPECT_EQ(GamePlay::preStartItems, c.boosters) << c.what;
        EXPECT_EQ(GamePlay::resumeState.has_value(), c.resumed) << c.what;
    }
    GamePlay::Hand({});
    EXPECT_FALSE(GamePlay::levelData.has_value());
}

}  // namespace
}  // namespace gameplaytest
