// The combo meter on its own, on a headless engine's tweens.

#include <gtest/gtest.h>

#include <algorithm>

#include "GameplayFixture.h"
#include "gameplay/ComboSystem.h"
#include "gameplay/GameplayUI.h"
#include "gameplay/ScorePool.h"

namespace gameplaytest {

using Mahjong::Gameplay::ComboSystem;

// Checks how matches fill the combo meter, raise its multiplier and let it drain, and how score
// labels and goal displays show results. Run steps the engine first, since fills move on its
// tweens, and then the meter by the same time, so both clocks agree. The meter tests use a bare
// ComboSystem; the last two tests start a level before they reach for the pool or the HUD.
class ComboTest : public GameplayTest {
protected:
    // Steps the engine and the meter together, as the controller does.
    void Run(ComboSystem& combo, double seconds) {
        // Rounds to the nearest frame: without the 0.5, a quotient just under a whole number would
        // lose one.
        const int frames = static_cast<int>(seconds / kStep + 0.5);
        for (int i = 0; i < frames; ++i) {
            game().Step();
            combo.Update(static_cast<float>(kStep));
        }
    }
};

TEST_F(ComboTest, QuickMatchesAddToAMeterStillFillingAndGainLess) {
    // Three matches 0.1 s apart: each starts from a meter still filling.
    ComboSystem quick;
    for (int i = 0; i < 3; ++i) {
        quick.IncreaseMeterValue();
        Run(quick, 0.1);
    }
    // Makes it 0.35 s since the third match, so its fill is over and the value read is a settled
    // one.
    Run(quick, 0.25);
    const float quickValue = quick.MeterValue();
    // Three matches 0.5 s apart: each fill ends before the next.
    ComboSystem slow;
    for (int i = 0; i < 3; ++i) {
        slow.IncreaseMeterValue();
        Run(slow, 0.5);
    }
    // Three full fills bring the meter close to the top but not over it, so the multiplier has not
    // moved yet.
    EXPECT_FLOAT_EQ(slow.Multiplier(), 1.f);
    EXPECT_GT(slow.MeterValue(), 0.9f);
    EXPECT_LT(quickValue, slow.MeterValue() - 0.2f);
}

TEST_F(ComboTest, DrainTimesFollowTheMultiplier) {
    struct Case {
        int matches;
        float multiplier;
        double drains;  // seconds for a full meter
    };
    // For x2 the first check comes 0.05 + 6.35 = 6.4 s after the last fill, before 6.7, and the
    // second at 7.0 s, after it. Each drain time is so bracketed by 0.3 s on both sides.
    for (const Case& c : {Case{4, 2, 6.7}, Case{5, 3, 5.0}, Case{7, 5, 3.34}}) {
        ComboSystem combo;
        for (int i = 0; i < c.matches; ++i) {
            combo.IncreaseMeterValue();
            Run(combo, 0.35);
        }
        ASSERT_FLOAT_EQ(combo.Multiplier(), c.multiplier);
        // The last fill ended 0.05 s ago; the full meter drains from then on.
        Run(combo, c.drains - 0.35);
        EXPECT_FLOAT_EQ(combo.Multiplier(), c.multiplier) << c.matches;
        Run(combo, 0.6);
        EXPECT_FLOAT_EQ(combo.Multiplier(), 1.f) << c.matches;
        EXPECT_FLOAT_EQ(combo.DepletionRate(), ComboSystem::DEFAULT_COMBO_DEPLETION_RATE);
    }
}

TEST_F(ComboTest, SubscribersHearTheValueAtOnceAndEveryChangeUntilDisposed) {
    ComboSystem combo;
    std::vector<float> multipliers, meters;
    combo.SubscribeUI([&](float m) { multipliers.push_back(m); }, [&](float v) { meters.push_back(v); });
    EXPECT_EQ(multipliers, std::vector<float>{1.f});
    combo.Boost();
    EXPECT_EQ(multipliers, (std::vector<float>{1.f, 10.f}));
    Run(combo, 0.4);
    EXPECT_FLOAT_EQ(*std::max_element(meters.begin(), meters.end()), 1.f);
    combo.Dispose();
    // Reset would take the multiplier from 10 back to 1, a change a live subscriber would hear;
    // the count staying at 2 shows that Dispose cut the link.
    combo.Reset();
    EXPECT_EQ(multipliers.size(), 2u);
}

TEST_F(ComboTest, TheTwentyFirstLabelReusesTheOldest) {
    StartLevel(LevelJson({{0, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 1, 0}}));
    auto* pool = ui().effectLayer->Get<Mahjong::Gameplay::ScorePool>();
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->queue.size(), 20u);
    Mahjong::Gameplay::ScorePop* first = pool->queue.front();
    // Each call moves the front label to the back, so 20 calls bring the first one round again. No
    // time passes between them, so the next call has to take a label over from an earlier score.
    for (int i = 0; i < 20; ++i) pool->ShowScore(i, {540, 960});
    EXPECT_EQ(pool->queue.front(), first);
    pool->ShowScore(99, {100, 100});
    EXPECT_EQ(first->text->Text(), "99");
    EXPECT_TRUE(first->GetNode()->ActiveSelf());
    EXPECT_EQ(pool->queue.back(), first);
}

TEST_F(ComboTest, GoalDisplaysAndTheScoreCount) {
    using Mahjong::Gameplay::GameplayMissionUI;
    EXPECT_EQ(GameplayMissionUI::FormatTime(600), "10:00");
    EXPECT_EQ(GameplayMissionUI::FormatTime(3599), "59:59");
    // Minutes wrap at the hour, and part seconds are cut, not rounded.
    EXPECT_EQ(GameplayMissionUI::FormatTime(3600), "00:00");
    EXPECT_EQ(GameplayMissionUI::FormatTime(59.9f), "00:59");
    StartLevel(LevelJson({{0, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 1, 0}}));
    ui().missionNormal->setNumber(0);
    EXPECT_TRUE(ui().missionNormal->completeImage->ActiveSelf());
    EXPECT_FALSE(ui().missionNormal->number->GetNode()->ActiveSelf());
    ui().setMaxScore(200);
    ui().OnScoreChange(120);
    // Caught halfway: the shown score counts up and must lie strictly between 0 and 120. After
    // 0.45 s in all it has arrived, and the bar stands at 120 / 200 = 0.6.
    StepSeconds(0.15);
    EXPECT_GT(ui().lastScore, 0);
    EXPECT_LT(ui().lastScore, 120);
    StepSeconds(0.3);
    EXPECT_EQ(ui().scoreText->Text(), "120");
    EXPECT_FLOAT_EQ(ui().ScoreBarFill(), 0.6f);
}

}  // namespace gameplaytest
