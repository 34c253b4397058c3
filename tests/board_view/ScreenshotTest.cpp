// A small stacked board drawn at a phone's 720 by 1280: every tile's face shows where the
// board view put it, and with MAHJONG_BOARD_VIEW_SHOT=<file.png> the picture is kept
// (docs/board-view.png is made this way).

#include <cstdlib>

#include "BoardViewFixture.h"
#include "engine/Screen.h"

namespace boardviewtest {
namespace {

using namespace Mahjong::Gameplay;
using Data::TileType;

constexpr int N = static_cast<int>(TileType::normal);

class ScreenshotTest : public BoardViewTest {
protected:
    void SetUp() override {
        BoardViewTest::SetUp();
        StartEngine(kStep, 720, 1280);
        game().GetResources().SetRoot(std::filesystem::path(MAHJONG_SOURCE_DIR) / "data");
        Mahjong::ResourcesController::ResetInstance();
        cameraNode_ = engine::Node::Create("Camera");
        camera_ = cameraNode_->AddBehaviour<engine::Camera>();
        view_ = engine::Node::Create("BoardView")->AddBehaviour<BoardView>();
    }
};

TEST_F(ScreenshotTest, AStackedBoardAtPhoneSize) {
    const int bear = static_cast<int>(TileType::smallBear), big = static_cast<int>(TileType::bigBear);
    const int honey = static_cast<int>(TileType::cloth), bag = static_cast<int>(TileType::luggage);
    const int gold = static_cast<int>(TileType::gold), block = static_cast<int>(TileType::block);
    ShowBoard({
        // Layer 0: a field of tiles, a big bear, the honey bag and stones.
        {0, 0, 0, N, 1, 0}, {0, 2, 0, N, 10, 0}, {0, 4, 0, N, 19, 0}, {0, 6, 0, N, 28, 0}, {0, 8, 0, N, 32, 0},
        {0, 0, 2, N, 38, 0}, {0, 2, 2, N, 5, 0}, {0, 4, 2, N, 14, 0}, {0, 6, 2, N, 23, 0}, {0, 8, 2, N, 42, 0},
        {0, 0, 4, N, 33, 0}, {0, 2, 4, N, 7, 0}, {0, 4, 4, N, 16, 0}, {0, 6, 4, N, 25, 0}, {0, 8, 4, N, 35, 0},
        {0, 0, 6, big, 0, 0}, {0, 4, 6, bag, 0, 0},
        {0, 0, 10, block, 0, 0}, {0, 2, 10, N, 46, 0}, {0, 4, 10, honey, 0, 0}, {0, 6, 10, gold, 0, 0},
        {0, 8, 10, N, 29, 1},
        // Layer 1: raised by the thickness, with a wrapped and a double-wrapped tile.
        {1, 1, 1, N, 4, 1}, {1, 3, 1, N, 12, 0}, {1, 5, 1, N, 21, 0}, {1, 7, 1, bear, 0, 0},
        {1, 1, 3, N, 30, 0}, {1, 3, 3, N, 36, 2}, {1, 5, 3, N, 41, 0}, {1, 7, 3, N, 8, 0},
        // Layers 2 and 3.
        {2, 2, 2, N, 34, 0}, {2, 4, 2, N, 45, 0}, {2, 6, 2, N, 17, 2}, {3, 3, 2, N, 31, 0},
    });
    SettleViews();
    view_->RefreshWrappedTile(810, true, false, false, false, true);   // left open, right closed
    view_->RefreshWrappedTile(10101, false, false, false, false, false);  // covered
    view_->RefreshWrappedTile(10303, true, true, false, true, false);
    view_->RefreshWrappedTile(20602, true, true, true, true, true);   // free: no lock
    view_->SetCollectedCloth(3, 8);
    view_->GetTile(210)->PlayVisualSelect();
    view_->ShowHint({804, 804});
    view_->GetTile(804)->PlayVisualHint();

    // The camera fit of the HUD: the board's area, in a 9:16 view.
    const CenterAndSize fit = view_->GetCenterAndSize();
    cameraNode_->SetLocalPosition({fit.center.x, fit.center.y, -50});
    const float aspect = engine::Screen::DesignHeight() / engine::Screen::DesignWidth();
    camera_->SetOrthographicSize(std::max(fit.size.y / 2, fit.size.x / 2 * aspect) * 0.85f);
    auto* bg = engine::Node::Create("Background");
    bg->SetLocalPosition({fit.center.x, fit.center.y, 500});
    auto bgSprite = Mahjong::ResourcesController::Instance().IngameBg[0];
    ASSERT_NE(bgSprite, nullptr);
    bg->AddBehaviour<engine::SpriteRenderer>(bgSprite);
    const float bgScale = camera_->OrthographicSize() * 2 / bgSprite->Size().y;
    bg->SetLocalScale({bgScale, bgScale, 1});
    StepSeconds(0.5);  // the hint glow fades in

    std::vector<std::uint32_t> rgba, bare;
    int w = 0, h = 0;
    ASSERT_TRUE(game().ReadPixels(rgba, w, h));
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1280);
    if (const char* shot = std::getenv("MAHJONG_BOARD_VIEW_SHOT")) {
        EXPECT_TRUE(game().SaveScreenshot(shot));
    }

    // Without the tiles, every face centre shows the background instead.
    for (engine::Node* layer : view_->layers) layer->SetActive(false);
    game().Step();
    ASSERT_TRUE(game().ReadPixels(bare, w, h));
    int differing = 0;
    for (const auto& [id, tile] : view_->tiles) {
        const engine::Vec2 out = engine::Screen::ScreenToOutput(camera_->WorldToScreenPoint(tile->FaceWorldCenter()));
        const auto i = static_cast<std::size_t>(int(out.y) * w + int(out.x));
        ASSERT_LT(i, rgba.size()) << "tile " << id << " is off the screen";
        if (rgba[i] != bare[i]) ++differing;
    }
    EXPECT_EQ(differing, static_cast<int>(view_->tiles.size()));
}

}  // namespace
}  // namespace boardviewtest
