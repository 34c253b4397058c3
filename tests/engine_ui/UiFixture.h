#pragma once
// A headless engine with a fixed step for widget tests: the game's data folder (fonts,
// UI atlases, sounds), a temporary save folder, a canvas to build on, and touches sent
// through the engine's real input path.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/Engine.h"
#include "engine/ui/Widgets.h"
#include "common/TempDir.h"

namespace uitest {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void Start(float designW = 1080, float designH = 1920, int windowW = 270, int windowH = 480);

    // The screen point of a node's rectangle centre (canvas nodes).
    static engine::Vec2 ScreenOf(engine::Node* n);
    void Press(engine::Vec2 screen, int pointer = 0);
    void Move(engine::Vec2 screen, int pointer = 0);
    void Release(engine::Vec2 screen, int pointer = 0);
    void Tap(engine::Vec2 screen) {
        Press(screen);
        Release(screen);
    }
    void Frames(int n) { game_->StepFrames(n); }
    // The colour at a screen point of the last drawn frame, as 0xRRGGBBAA.
    std::uint32_t PixelAt(engine::Vec2 screen);

    engine::Engine& game() { return *game_; }
    engine::Node* canvas_ = nullptr;
    Mahjong::Testing::TempDir saveFolder_{"ui"};
    std::filesystem::path save_ = saveFolder_.path();
    std::unique_ptr<engine::Engine> game_;
};

// A solid white sprite of a size (pixels), made on the renderer.
engine::SpritePtr WhiteSprite(int w, int h);

}  // namespace uitest
