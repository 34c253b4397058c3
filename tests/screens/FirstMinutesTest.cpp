// A new player's first minutes on a small phone, by taps: the bottom tabs pressed one after
// the other show one chosen tab, a message from a pressed row leaves the row in sight, and
// the start of a designer's level file without a heart shows the real countdown, and the
// pause popup opened over the first level's guide is all in sight.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "HomeFixture.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/GamePlay.h"
#include "screens/PausePopup.h"
#include "services/game/TutorialPresenter.h"
#include "screens/ChallengeItem.h"
#include "screens/HomePages.h"
#include "screens/LevelChanger.h"
#include "screens/LevelStartPopup.h"
#include "screens/OutOfHeartPopup.h"
#include "screens/Toaster.h"

namespace screenstest {
namespace {

using engine::Node;
using engine::Rect;
using engine::ui::RectTransform;
using Mahjong::Screens::SceneId;

bool Crosses(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class FirstMinutesTest : public HomeTest {
protected:
    // A player on a 720 by 1280 phone with `unlocked` levels open and the home screen's
    // guides seen.
    void PlayerAt720(int unlocked) {
        RestartAsNewPlayerAt(720, 1280);
        Mahjong::Profile& p = Player().GetProfile();
        p.tutorialSpinDone = p.tutorialDailyChallengeDone = p.tutorialFreeGoldVideoAdsDone = true;
        p.tutorialFreeHeartVideoAdsDone = p.level4WatchAdsTutorialDone = true;
        Progress(0, unlocked);
        RewardCollectedToday();
    }
    Node* Tab(int i) { return Home()->bottomSlider->locations[std::size_t(i)]; }
    void TapTab(int i) {
        TapNode(Home()->tabs[std::size_t(i)]->GetNode());
        StepSeconds(1.0);
    }
};

TEST_F(FirstMinutesTest, EachTabPressedInTurnLeavesOnlyTheOpenTabLookingChosen) {
    PlayerAt720(14);
    Open(SceneId::LevelSelect);
    ASSERT_NE(Home(), nullptr);
    Node* highlight = Home()->bottomSlider->slider;
    ASSERT_NE(highlight, nullptr);
    // Every order a player may press them in, each tab twice.
    for (int tab : {0, 0, 2, 2, 1, 1, 2, 0, 1}) {
        TapTab(tab);
        EXPECT_NEAR(highlight->LocalPosition().x, Tab(tab)->LocalPosition().x, 1) << "after the tab " << tab;
        for (int other = 0; other < 3; ++other) {
            Node* button = Home()->tabs[std::size_t(other)]->GetNode();
            EXPECT_LT(button->Get<engine::ui::Image>()->color.a, 0.02f)
                << "the tab " << other << " looks pressed after the tab " << tab << " was pressed";
            EXPECT_NEAR(button->LocalScale().x, 1, 1e-3) << "the tab " << other << " stays shrunk";
            // Nothing but the highlight marks a tab: nothing of a tab besides its icon and
            // label is drawn over its box.
            for (Node* part : Tab(other)->Children())
                if (part->Name() != "Button" && part->Name() != "Icon" && part->Name() != "Label" &&
                    part->Name() != "Badge" && part->ActiveSelf())
                    ADD_FAILURE() << "the tab " << other << " shows " << part->Name();
        }
    }
}

TEST_F(FirstMinutesTest, TheSpinRowsMessageLeavesTheRowInSight) {
    PlayerAt720(8);
    Player().GetCurrentChallenges();
    Open(SceneId::LevelSelect);
    ASSERT_NE(Home(), nullptr);
    TapTab(2);
    Mahjong::Screens::ChallengeItem* spin = Home()->challengeGroup->spinItem;
    ASSERT_NE(spin, nullptr);
    ASSERT_NE(spin->claimButton, nullptr);
    const int shown = Mahjong::Screens::Toaster::Instance().ShownCount();
    TapNode(spin->claimButton->GetNode());
    StepSeconds(0.3);
    auto& toaster = Mahjong::Screens::Toaster::Instance();
    ASSERT_EQ(toaster.ShownCount(), shown + 1) << "no message for a spin not earned";
    EXPECT_EQ(toaster.CurrentText(), Mahjong::PlayerManager::COLLECT_A_STAR_TEXT);
    const Rect row = RectTransform::On(spin->GetNode())->WorldRect();
    const Rect toast = toaster.ToastRect();
    EXPECT_FALSE(Crosses(toast, row)) << "the message [" << toast.x << "," << toast.y << " " << toast.w << "x"
                                      << toast.h << "] covers the spin row [" << row.x << "," << row.y << " " << row.w
                                      << "x" << row.h << "]";
    // And on the screen.
    const float halfH = engine::Screen::DesignHeight() / 2;
    EXPECT_GE(toast.y, -halfH);
    EXPECT_LE(toast.y + toast.h, halfH);
}

// A designer's level file opened with no heart left: the out-of-heart popup counts down
// from the real time left, and a heart grown back while the game was shut is there.
TEST_F(FirstMinutesTest, ALevelFilesStartWithoutAHeartCountsDownTheRealTime) {
    struct Row {
        int minutesAgo;
        bool outOfHearts;
    };
    for (const Row& row : {Row{10, true}, Row{31, false}}) {
        SCOPED_TRACE(row.minutesAgo);
        PlayerAt720(5);
        Mahjong::ScopedFakeClock clock(Mahjong::Clock::Now());
        Mahjong::Profile& p = Player().GetProfile();
        p.Heart = 0;
        p._lifeChangeTimeStamp = Mahjong::Clock::UtcNow() - Mahjong::TimeSpan::FromMinutes(row.minutesAgo);
        auto data = Mahjong::ResourcesHelper::getLevelData(7);
        ASSERT_TRUE(data.ok());
        Mahjong::Gameplay::GamePlay::level = 7;
        Mahjong::Gameplay::GamePlay::levelData = std::move(*data);
        Open(SceneId::LevelStart);
        auto* out = Find<Mahjong::Screens::OutOfHeartPopup>();
        if (!row.outOfHearts) {
            EXPECT_EQ(out, nullptr) << "a heart grew back, yet the out-of-heart popup opened";
            EXPECT_NE(Find<Mahjong::Screens::LevelStartPopup>(), nullptr);
            EXPECT_EQ(p.Heart, 1);
            continue;
        }
        ASSERT_NE(out, nullptr);
        ASSERT_NE(out->timeText, nullptr);
        const std::string first = out->timeText->GetText();
        EXPECT_EQ(first, Mahjong::Screens::OutOfHeartPopup::NextHeartText(20 * 60));
        clock->Advance(Mahjong::TimeSpan::FromSeconds(3));
        StepSeconds(1.5);
        EXPECT_EQ(out->timeText->GetText(), Mahjong::Screens::OutOfHeartPopup::NextHeartText(20 * 60 - 3))
            << "the countdown stands still";
    }
}

// The first level's guide keeps its message on screen while the board is played; the pause
// popup opened over it by the back key is all in sight, and the message is back on resume.
TEST_F(FirstMinutesTest, ThePausePopupOverTheFirstLevelsGuideIsAllInSight) {
    PlayerAt720(1);
    auto data = Mahjong::ResourcesHelper::getLevelData(1);
    ASSERT_TRUE(data.ok());
    Mahjong::Gameplay::GamePlay::level = 1;
    Mahjong::Gameplay::GamePlay::levelData = std::move(*data);
    Mahjong::Screens::SceneFlow::Instance().Go(SceneId::GamePlay, Mahjong::Screens::SceneChange::CurtainSkipClose);
    ASSERT_TRUE(StepUntil([&] { return game().Scenes().ActiveScene() == SceneName(SceneId::GamePlay); }, 5));
    StepSeconds(3.0);
    auto* overlay = Find<Mahjong::TutorialPresenter>();
    ASSERT_NE(overlay, nullptr);
    // The first pair, where the hand points.
    for (int tile = 0; tile < 2; ++tile) {
        ASSERT_TRUE(overlay->HandShown()) << tile;
        TapCanvas(overlay->HandTargetPoint());
        StepSeconds(2.0);
    }
    ASSERT_TRUE(overlay->MessageShown());
    const std::string message = overlay->MessageText();
    Back();
    StepSeconds(1.0);
    auto* pause = Find<Mahjong::Screens::PausePopup>();
    ASSERT_NE(pause, nullptr);
    std::vector<engine::ui::Button*> buttons;
    std::function<void(Node*)> collect = [&](Node* n) {
        if (auto* b = n->Get<engine::ui::Button>()) buttons.push_back(b);
        for (Node* c : n->Children()) collect(c);
    };
    collect(pause->GetNode());
    ASSERT_FALSE(buttons.empty());
    const bool drawn = overlay->GetNode()->ActiveInHierarchy() && overlay->MessageShown();
    for (engine::ui::Button* b : buttons) {
        const Rect r = RectTransform::On(b->GetNode())->WorldRect();
        EXPECT_FALSE(drawn && Crosses(overlay->MessageRect(), r))
            << "the guide's message covers " << b->GetNode()->Name() << " of the pause popup";
    }
    Back();  // resumes
    StepSeconds(1.0);
    EXPECT_EQ(Find<Mahjong::Screens::PausePopup>(), nullptr);
    EXPECT_TRUE(overlay->GetNode()->ActiveInHierarchy() && overlay->MessageShown());
    EXPECT_EQ(overlay->MessageText(), message);
}

}  // namespace
}  // namespace screenstest
