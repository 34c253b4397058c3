// The game draws over the picture on screen only where it changed: a new player's path by
// taps (the main menu's play, the home screen with the first level's guide, the level
// start popup opening, its play, the curtain's scene change, a pair matched and flying),
// every frame drawn as the game's loop draws it and compared, pixel for pixel, with the
// same frame drawn whole. Most of those frames draw a small part of the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "gameplay/GamePlay.h"
#include "screens/LevelButton.h"
#include "screens/LevelStartPopup.h"
#include "screens/MainMenuController.h"

namespace screenstest {
namespace {

using Mahjong::Screens::LevelStartPopup;
using Mahjong::Screens::MainMenuController;
using Mahjong::Screens::SceneId;

class DrawnPartsTest : public HomeTest {
protected:
    // Frames as the game's loop draws them (only what changed since the picture on screen),
    // each compared with a whole redraw; stops at the first that differs.
    void FramesMatchTheWholeRedraw(double seconds, const std::string& what) {
        const int frames = static_cast<int>(seconds * 60);
        std::vector<std::uint32_t> drawn, whole;
        for (int i = 0; i < frames; ++i) {
            game().Update(1.0 / 60.0);
            game().DrawIfChanged();
            const long long pixels = game().LastDrawnPixels();
            int w = 0, h = 0, ww = 0, wh = 0;
            ASSERT_TRUE(game().ReadPixels(drawn, w, h));
            if (pixels > 0 && pixels < static_cast<long long>(w) * h) ++partFrames_;
            if (pixels == 0) ++untouchedFrames_;
            ++frames_;
            ASSERT_TRUE(game().ReadWholeRedraw(whole, ww, wh));
            ASSERT_EQ(w, ww);
            ASSERT_EQ(h, wh);
            if (drawn == whole) continue;
            std::size_t first = 0, count = 0;
            for (std::size_t p = 0; p < drawn.size(); ++p)
                if (drawn[p] != whole[p]) {
                    if (count++ == 0) first = p;
                }
            std::ostringstream where;
            where << what << ", frame " << i << ": " << count << " pixels differ from the whole redraw, the first at ("
                  << first % std::size_t(w) << ", " << first / std::size_t(w) << "): 0x" << std::hex << drawn[first]
                  << " instead of 0x" << whole[first];
            FAIL() << where.str();
        }
    }
    int frames_ = 0, partFrames_ = 0, untouchedFrames_ = 0;
};

TEST_F(DrawnPartsTest, ANewPlayersPathDrawnInPartsIsExactlyTheWholeRedraw) {
    RestartAsNewPlayerAt(360, 640);
    Mahjong::GameHooks::SetLevelExit(&flow_);
    Open(SceneId::MainMenu);
    FramesMatchTheWholeRedraw(1.0, "the main menu");
    auto* menu = Find<MainMenuController>();
    ASSERT_NE(menu, nullptr);
    TapNode(menu->playButton->GetNode());
    FramesMatchTheWholeRedraw(3.0, "the curtain to the home screen and its entry");
    ASSERT_NE(Home(), nullptr);
    FramesMatchTheWholeRedraw(2.0, "the home screen with the first level's guide");

    Mahjong::Screens::LevelButton* first = Home()->ButtonOfLevel(1);
    ASSERT_NE(first, nullptr);
    TapNode(first->GetNode());
    FramesMatchTheWholeRedraw(1.5, "the level start popup opening");
    auto* popup = TopHandler<LevelStartPopup>();
    ASSERT_NE(popup, nullptr) << "the first level's button opened no popup";
    FramesMatchTheWholeRedraw(1.0, "the level start popup with its guide");

    TapNode(popup->playButton->GetNode());
    FramesMatchTheWholeRedraw(4.0, "the curtain to the level and its opening");
    ASSERT_EQ(game().Scenes().ActiveScene(), SceneName(SceneId::GamePlay));
    gp_ = Find<Mahjong::Gameplay::GamePlay>();
    ASSERT_NE(gp_, nullptr);
    ASSERT_TRUE(
        StepUntil([&] { return gp().gameplayState() == Mahjong::Gameplay::GameplayState::WaitingUserInput; }, 10));
    FramesMatchTheWholeRedraw(0.5, "the level waiting for a touch");

    for (int pair = 0; pair < 2; ++pair) {
        const auto [a, b] = FreePair();
        ASSERT_GE(a, 0);
        TapTile(a);
        FramesMatchTheWholeRedraw(0.3, "a tile chosen");
        TapTile(b);
        FramesMatchTheWholeRedraw(1.5, "a pair matched and flying");
    }
    // The point of it: most frames drew a part of the screen, some nothing at all.
    EXPECT_GT(partFrames_, frames_ / 2) << partFrames_ << " of " << frames_ << " frames were drawn in part";
    EXPECT_GT(untouchedFrames_ + partFrames_, frames_ * 3 / 4);
}

}  // namespace
}  // namespace screenstest
