// One tile view: tints, fades, shake, removal, move in and out, wraps and the honey bag.

#include <cmath>

#include "BoardViewFixture.h"

namespace boardviewtest {
namespace {

using namespace Mahjong::Gameplay;
using Data::TileType;
using engine::Color;

// Drives tile views through their visual calls and samples colour, position, scale and shown
// pieces as game time is stepped. The timed tests look at a tween part of the way with loose
// bounds, so the easing may vary, and again just past its end, where the value must have arrived.
// Tests on TileTest share one plain tile at rest, while the wrap and honey bag tests build their
// own boards and send their requests through the board view, which finds the tile view to pass
// them to.
constexpr int N = static_cast<int>(TileType::normal);

// Compares red, green and blue, each strictly within eps, and ignores alpha, so it cannot tell a
// faded-out tile from a solid one.
bool near(const Color& a, const Color& b, float eps = 0.02f) {
    return std::fabs(a.r - b.r) < eps && std::fabs(a.g - b.g) < eps && std::fabs(a.b - b.b) < eps;
}

class TileTest : public BoardViewTest {
protected:
    void SetUp() override {
        BoardViewTest::SetUp();
        ShowBoard({{0, 0, 0, N, 3, 0}});
        // Ends the move-in, so each test starts with the visual part at height 0 and no tween
        // running that could mix with the one it measures.
        SettleViews();
        // An ID is layer * 10000 + column * 100 + row, so the tile at the origin is 0, and one on
        // layer 1 at column 1, row 1 is 10101.
        tile_ = view_->GetTile(0);
    }
    Tile* tile_ = nullptr;
};

TEST_F(TileTest, SelectAndUnselectTintAtOnceAndPlayTheSound) {
    int sounds = 0;
    // The tile asks for its sound through this callback on the board view, so a counter here shows
    // the request. No time is stepped in this test, because both tints must be there when the call
    // returns.
    view_->playSelectSound = [&] { ++sounds; };
    tile_->PlayVisualSelect();
    EXPECT_EQ(tile_->FaceColor(), Tile::SELECT_COLOR);
    EXPECT_EQ(sounds, 1);
    tile_->PlayVisualUnSelect();
    EXPECT_EQ(tile_->FaceColor(), Color::White());
}

TEST_F(TileTest, SelectDuringADarkenFadeStaysBlue) {
    tile_->playVisualDarken();
    StepSeconds(0.2);
    EXPECT_FALSE(near(tile_->FaceColor(), Color::White()));
    // The darken fade is still running at 0.2 s. Selecting must stop it, or its later frames would
    // paint over the blue; the 0.6 s wait outlasts what is left of the fade.
    tile_->PlayVisualSelect();
    StepSeconds(0.6);
    EXPECT_EQ(tile_->FaceColor(), Tile::SELECT_COLOR);
}

TEST_F(TileTest, DarkenAndResetFadeOverTheirTimes) {
    tile_->playVisualDarken();
    StepSeconds(0.25);
    const Color half = tile_->FaceColor();
    // Halfway through, the red must have left 1 but not yet settled. The darkening is over by 0.55
    // s, while the way back to white takes no more than 0.35 s.
    EXPECT_LT(half.r, 0.95f);
    EXPECT_GT(half.r, 0.55f);
    StepSeconds(0.3);
    EXPECT_TRUE(near(tile_->FaceColor(), Tile::DARKEN_COLOR, 0.001f));
    tile_->ResetToNormal();
    StepSeconds(0.15);
    EXPECT_LT(tile_->FaceColor().r, 0.99f);
    StepSeconds(0.2);
    EXPECT_EQ(tile_->FaceColor(), Color::White());
}

TEST_F(TileTest, ShakeGoesRightLeftAndBackOnceAtATime) {
    const float x = tile_->GetNode()->WorldPosition().x;
    tile_->PlayShakeEffect();
    EXPECT_TRUE(tile_->isPlayingShake);
    // Each leg takes about 0.1 s: right by 0.1, left to -0.1, then home. The samples at 0.11, 0.21
    // and 0.31 s fall a frame after each turn, which the 0.015 tolerance allows for.
    StepSeconds(0.11);
    EXPECT_NEAR(tile_->GetNode()->WorldPosition().x, x + 0.1f, 0.015f);
    // Had this call restarted the shake, the tile would be going right again instead of standing
    // at x - 0.1 in the next sample.
    tile_->PlayShakeEffect();  // a second touch while shaking: nothing new
    StepSeconds(0.1);
    EXPECT_NEAR(tile_->GetNode()->WorldPosition().x, x - 0.1f, 0.015f);
    StepSeconds(0.1);
    EXPECT_NEAR(tile_->GetNode()->WorldPosition().x, x, 0.015f);
    StepSeconds(0.03);
    EXPECT_FALSE(tile_->isPlayingShake);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(tile_->GetNode()->WorldPosition().x, x) << "the second touch did not queue a shake";
}

TEST_F(TileTest, RemoveVisuallyWaitsShrinksAndDestroys) {
    tile_->playVisualDarken();
    // The node is destroyed in this test and tile_ goes with it, so life is checked through the
    // reference, and tile_ must not be used after the last step.
    engine::NodeRef ref = tile_->GetNode()->Ref();
    tile_->RemoveVisually(0.5f);
    StepSeconds(0.49);
    ASSERT_TRUE(ref.Alive());
    EXPECT_FLOAT_EQ(ref->LocalScale().x, 1);
    EXPECT_EQ(tile_->FaceColor(), Color::White()) << "it fades back to normal first";
    // This is 0.65 s after the call, 0.15 s into the shrink that follows the 0.5 s delay, so the
    // scale must lie between its ends.
    StepSeconds(0.16);
    ASSERT_TRUE(ref.Alive());
    EXPECT_GT(ref->LocalScale().x, 0.05f);
    EXPECT_LT(ref->LocalScale().x, 0.95f);
    StepSeconds(0.2);
    EXPECT_FALSE(ref.Alive());
}

TEST_F(TileTest, MoveInComesDownFrom24UnitsAndMoveOutGoesBack) {
    // The animation moves the visual child and not the tile's own node, which keeps its place on
    // the board throughout.
    auto* visual = tile_->Visual();
    tile_->PlayAnimationMoveIn();
    EXPECT_EQ(tile_->LastState(), Tile::STATE_MOVE_IN);
    // Read before any step: the call itself must lift the picture to the top, or it would show at
    // rest for a frame.
    EXPECT_FLOAT_EQ(visual->LocalPosition().y, Tile::MOVE_IN_HEIGHT);
    StepSeconds(Tile::MOVE_IN_SECONDS / 2);
    EXPECT_GT(visual->LocalPosition().y, 0.5f);
    EXPECT_LT(visual->LocalPosition().y, 20.f);
    // The extra 0.02 is two frames, so rounding the time to frames cannot leave the tween just
    // short of its end.
    StepSeconds(Tile::MOVE_IN_SECONDS / 2 + 0.02);
    EXPECT_FLOAT_EQ(visual->LocalPosition().y, 0);
    tile_->PlayAnimationMoveOut();
    EXPECT_EQ(tile_->LastState(), Tile::STATE_MOVE_OUT);
    StepSeconds(Tile::MOVE_OUT_SECONDS + 0.02);
    EXPECT_FLOAT_EQ(visual->LocalPosition().y, Tile::MOVE_IN_HEIGHT);
}

TEST_F(TileTest, ReplaceBurstAndEditorMarks) {
    tile_->PlayAnimationReplaceTile();
    // The sparks are children of the particle node and exist as soon as the call returns, without
    // a frame in between.
    EXPECT_GT(tile_->particle->ChildCount(), 0u);
    StepSeconds(Tile::PARTICLE_SECONDS + 0.05);
    EXPECT_EQ(tile_->particle->ChildCount(), 0u) << "the sparks are gone once the burst ends";
    tile_->ShowWrapped(true);
    EXPECT_TRUE(tile_->WrappedLayer->ActiveSelf());
    EXPECT_EQ(tile_->WrappedLayer->Get<engine::SpriteRenderer>()->GetSprite()->name, "doubleWrappedSprite");
    tile_->HideWrapped();
    EXPECT_FALSE(tile_->WrappedLayer->ActiveSelf());
    tile_->ShowTutPointer();
    EXPECT_TRUE(tile_->TutorialPointer->ActiveSelf());
    tile_->HideTutPointer();
    EXPECT_FALSE(tile_->TutorialPointer->ActiveSelf());
}

// The inputs stand in the order RefreshWrappedTile takes them, and the rows fill the fields by
// position, so a new field in the middle would shift them all. A true above means nothing lies on
// the tile. A side shows its open piece when both it and above are true, and the lock goes once
// every side the wrap has is open: two for a single wrap, four for a double one.
struct WrapCase {
    bool doubleWrapped;
    bool left, right, top, bottom, above;
    bool openLeftShown, openRightShown, openTopShown, openBottomShown, lock;
};

TEST_F(BoardViewTest, WrapsOpenBySide) {
    const WrapCase cases[] = {
        // Left open, right closed: the left open piece, the right closed one, the lock.
        {false, true, false, false, false, true, true, false, false, false, true},
        // Both open: the lock goes.
        {false, true, true, false, false, true, true, true, false, false, false},
        // Covered: every side closed, whatever the neighbours.
        {false, true, true, true, true, false, false, false, false, false, true},
        // Double-wrapped: left and right open but top closed keeps the lock.
        {true, true, true, false, true, true, true, true, false, true, true},
        {true, true, true, true, true, true, true, true, true, true, false},
        {true, true, true, true, true, false, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        // A new board for each row gives a closed wrap again, so no row depends on the one before.
        // The last number of the record is the wrap: 1 single, 2 double.
        ShowBoard({{0, 0, 0, N, 9, c.doubleWrapped ? 2 : 1}});
        auto* w = dynamic_cast<WrappedTile*>(view_->GetTile(0));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->LockShown()) << "closed until told otherwise";
        view_->RefreshWrappedTile(0, c.left, c.right, c.top, c.bottom, c.above);
        const std::string at = std::string(c.doubleWrapped ? "double" : "single") + " l" + std::to_string(c.left) +
                               " r" + std::to_string(c.right) + " t" + std::to_string(c.top) + " b" +
                               std::to_string(c.bottom) + " above" + std::to_string(c.above);
        EXPECT_EQ(w->openLeft->ActiveSelf(), c.openLeftShown) << at;
        EXPECT_EQ(w->closeLeft->ActiveSelf(), !c.openLeftShown) << at;
        EXPECT_EQ(w->openRight->ActiveSelf(), c.openRightShown) << at;
        EXPECT_EQ(w->closeRight->ActiveSelf(), !c.openRightShown) << at;
        // A single wrap has no top piece to look at (its closeTop is null), so these checks must
        // stay behind the condition.
        if (c.doubleWrapped) {
            EXPECT_EQ(w->openTop->ActiveSelf(), c.openTopShown) << at;
            EXPECT_EQ(w->closeTop->ActiveSelf(), !c.openTopShown) << at;
            EXPECT_EQ(w->openBottom->ActiveSelf(), c.openBottomShown) << at;
            EXPECT_EQ(w->closeBottom->ActiveSelf(), !c.openBottomShown) << at;
        }
        EXPECT_EQ(w->LockShown(), c.lock) << at;
    }
    // An ID that is no wrapped view is ignored.
    ShowBoard({{0, 0, 0, N, 9, 0}});
    // Tile 0 is now a plain view and 4242 names no tile. There is nothing to compare: the calls
    // only have to return.
    view_->RefreshWrappedTile(0, true, true, true, true, true);
    view_->RefreshWrappedTile(4242, true, true, true, true, true);
}

TEST_F(BoardViewTest, HoneyBagCountsJarsInItsGrid) {
    ShowBoard({{0, 0, 0, static_cast<int>(TileType::luggage), 0, 0}});
    auto* bag = dynamic_cast<LuggageTile*>(view_->GetTile(0));
    ASSERT_NE(bag, nullptr);
    struct Case {
        int collected, max;
        int jars, columns;
        engine::Vec2 cell;
        const char* text;
    } cases[] = {
        {3, 8, 3, 4, {1, 1.53f}, "3/8"},
        {0, 6, 3, 3, {1.3f, 2}, "0/6"},  // jars once shown stay shown
        {1, 2, 3, 4, {1.3f, 2}, "1/2"},
        {5, 10, 5, 5, {1.3f, 2}, "5/10"},
    };
    // One bag goes through the rows in order, so their order matters. The jars shown follow the
    // highest count so far: 3, still 3 after 0 and 1, then 5. The text follows the present call,
    // and a maximum of 6 gives three columns where 10 gives five.
    for (const auto& c : cases) {
        view_->SetCollectedCloth(c.collected, c.max);
        EXPECT_EQ(bag->ShownJarCount(), c.jars) << c.text;
        EXPECT_EQ(bag->GridColumns(), c.columns) << c.text;
        EXPECT_EQ(bag->GridCellSize(), c.cell) << c.text;
        EXPECT_EQ(bag->collectedTileText->Text(), c.text);
    }
    EXPECT_GE(bag->jars.size(), 10u) << "a level with more honey tiles than the bag's eight gets more jars";
    bag->playVisualDarken();
    // Longer than a darken fade takes, so white here means the bag ignored the request, not that
    // the fade had yet to show.
    StepSeconds(0.6);
    EXPECT_EQ(bag->FaceColor(), Color::White());
    bag->PlayVisualHint();  // no glow on the bag: nothing happens
    EXPECT_EQ(bag->hintImage, nullptr);
}

}  // namespace
}  // namespace boardviewtest
