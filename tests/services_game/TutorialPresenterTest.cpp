// The tutorial overlay on a headless engine: spotlights and the hand on canvas and world
// targets, the blocker with its holes, the message box and closing by a touch.

#include <cmath>

#include "engine_ui/UiFixture.h"
#include "services/MessageEventSystem.h"
#include "services/game/TutorialPresenter.h"
#include "common/HandChecks.h"
#include "utils/Log.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong {
namespace {

class CountingHandler : public MessageEventSystem::IMessageEventHandler {
public:
    explicit CountingHandler(std::string name) : name_(std::move(name)) { MessageEventSystem::Register(this); }
    ~CountingHandler() override { MessageEventSystem::UnRegister(this); }
    void handle(const std::string& m) override { count += m == name_; }
    int count = 0;

private:
    std::string name_;
};

class TutorialPresenterTest : public uitest::UiTest {
protected:
    void SetUp() override {
        MessageEventSystem::ResetInstance();
        UiTest::SetUp();
        Build();
    }
    void TearDown() override {
        UiTest::TearDown();
        MessageEventSystem::ResetInstance();
    }
    void Build() {
        // A white screen behind, two buttons, a world tile in front of the camera.
        Node* back = CreateNode("Back", canvas_);
        RectTransform::On(back)->Stretch();
        AddImage(back, uitest::WhiteSprite(4, 4));
        inHole = CreateButton(canvas_, nullptr, "", [this] { ++holeClicks; });
        RectTransform::On(inHole)->SetSize({200, 120});
        RectTransform::On(inHole)->SetAnchoredPosition({-250, -600});
        outside = CreateButton(canvas_, nullptr, "", [this] { ++outsideClicks; });
        RectTransform::On(outside)->SetSize({200, 120});
        RectTransform::On(outside)->SetAnchoredPosition({250, -600});
        tile = Node::Create("Tile");
        tile->SetLocalPosition({1, 2, 0});
        tile->AddBehaviour<BoxCollider>(Vec2{1, 1.5f});
        overlay = TutorialPresenter::Create();
        Frames(1);
    }
    static Vec2 Screen(Vec2 canvasPoint) {
        return {canvasPoint.x + engine::Screen::DesignWidth() / 2, canvasPoint.y + engine::Screen::DesignHeight() / 2};
    }
    // The tile's centre and size on the canvas, through the camera.
    static Rect TileOnCanvas(Node* n) {
        Camera* cam = Camera::Main();
        const Vec3 p = n->WorldPosition();
        const Vec2 lo = cam->WorldToScreenPoint({p.x - 0.5f, p.y - 0.75f, 0});
        const Vec2 hi = cam->WorldToScreenPoint({p.x + 0.5f, p.y + 0.75f, 0});
        const float hw = engine::Screen::DesignWidth() / 2, hh = engine::Screen::DesignHeight() / 2;
        return {lo.x - hw, lo.y - hh, hi.x - lo.x, hi.y - lo.y};
    }
    static void ExpectSameCentre(Rect a, Rect b) {
        EXPECT_NEAR(a.Center().x, b.Center().x, 1.0f);
        EXPECT_NEAR(a.Center().y, b.Center().y, 1.0f);
    }

    Node* inHole = nullptr;
    Node* outside = nullptr;
    Node* tile = nullptr;
    TutorialPresenter* overlay = nullptr;
    int holeClicks = 0, outsideClicks = 0;
};

TEST_F(TutorialPresenterTest, StartsHiddenAndTakesNoTouch) {
    EXPECT_FALSE(overlay->Active());
    Tap(ScreenOf(outside));
    EXPECT_EQ(outsideClicks, 1);
}

TEST_F(TutorialPresenterTest, SpotlightsAndHandSitOnCanvasAndWorldTargetsAndFollowTheCamera) {
    overlay->ShowSpotlight({inHole->Ref(), tile->Ref()}, true);
    overlay->ShowHand(tile->Ref(), 180);
    Frames(1);
    ASSERT_EQ(overlay->SpotlightCount(), 2u);
    const auto rects = overlay->SpotlightRects();
    const Rect button = RectTransform::On(inHole)->WorldRect();
    ExpectSameCentre(rects[0], button);
    EXPECT_NEAR(rects[0].w, button.w + 28, 1);  // a little room around the element
    Rect onCanvas = TileOnCanvas(tile);
    ExpectSameCentre(rects[1], onCanvas);
    EXPECT_NEAR(rects[1].w, onCanvas.w + 28, 1);
    EXPECT_NEAR(rects[1].h, onCanvas.h + 28, 1);
    EXPECT_TRUE(overlay->HandShown());
    Testing::ExpectFingerOnEdge(*overlay, onCanvas, "tile");
    EXPECT_FLOAT_EQ(overlay->HandRotation(), 180);

    // The camera zooms out and moves: the hole and the hand go with the tile.
    Camera* cam = Camera::Main();
    cam->SetOrthographicSize(9);
    cam->GetNode()->SetLocalPosition({-1, 0.5f, 0});
    Frames(1);
    onCanvas = TileOnCanvas(tile);
    ExpectSameCentre(overlay->SpotlightRects()[1], onCanvas);
    EXPECT_NEAR(overlay->SpotlightRects()[1].h, onCanvas.h + 28, 1);
    Testing::ExpectFingerOnEdge(*overlay, onCanvas, "tile after the camera moved");

    // A new spotlight replaces every one before it; an empty list changes nothing.
    overlay->ShowSpotlight({outside->Ref()}, false);
    Frames(1);
    ASSERT_EQ(overlay->SpotlightCount(), 1u);
    ExpectSameCentre(overlay->SpotlightRects()[0], RectTransform::On(outside)->WorldRect());
    overlay->ShowSpotlight({}, false);
    EXPECT_EQ(overlay->SpotlightCount(), 1u);
    overlay->ShowSpotlight({inHole->Ref(), outside->Ref()}, false);
    Frames(1);
    EXPECT_EQ(overlay->SpotlightCount(), 2u);
}

TEST_F(TutorialPresenterTest, BlockerDimsAndCatchesTouchesOutsideTheHolesOnly) {
    overlay->ShowSpotlight({inHole->Ref()}, false);
    Frames(1);
    ASSERT_TRUE(overlay->BlockerActive());
    EXPECT_FLOAT_EQ(overlay->BlockerColor().a, 0.45f);
    // Dimmed outside the hole, bright inside it (in its margin beside the button).
    const Rect hole = overlay->SpotlightRects().at(0);
    const std::uint32_t dimmed = PixelAt(Screen({0, 300}));
    const std::uint32_t lit = PixelAt(Screen({hole.x + 10, hole.Center().y}));
    EXPECT_EQ(lit >> 24, 0xffu) << std::hex << lit;
    EXPECT_LT(dimmed >> 24, 0xa0u) << std::hex << dimmed;
    EXPECT_GT(dimmed >> 24, 0x70u) << std::hex << dimmed;

    LogCapture log;
    Tap(ScreenOf(outside));
    EXPECT_EQ(outsideClicks, 0);
    EXPECT_TRUE(log.Contains("BlockerClicked"));
    EXPECT_TRUE(overlay->BlockerActive());  // not closable by a touch
    Tap(ScreenOf(inHole));
    EXPECT_EQ(holeClicks, 1);
    // The world behind the hole is reachable too.
    overlay->ShowSpotlight({tile->Ref()}, true);
    Frames(1);
    EXPECT_EQ(overlay->BlockerColor().a, 0);
    const Vec2 tileScreen = Screen(TileOnCanvas(tile).Center());
    EXPECT_EQ(game().HitTestScreenSpace(tileScreen), nullptr);
    EXPECT_NE(game().HitTestScreenSpace(Screen({0, 300})), nullptr);
    EXPECT_EQ(PixelAt(Screen({0, 300})) >> 24, 0xffu);  // the invisible blocker does not dim
}

TEST_F(TutorialPresenterTest, ATouchClosesAClosableMessageAndTheCloseShowsTheNextStep) {
    CountingHandler closes("onTutorialClose");
    TutorialManager tutorial(overlay);
    TutorialStep ask;
    ask.eventTriggerName = "onFreeBear";
    ask.message = "Great job! Now free up the other gummy bears!";
    ask.messagePosition = overlay->messagePosMid->Ref();
    ask.allowClickToClose = true;
    tutorial.addTutorialStep(ask);
    TutorialStep next;
    next.eventTriggerName = "onTutorialClose";
    next.message = "The next one";
    next.messagePosition = overlay->messagePosTop->Ref();
    tutorial.addTutorialStep(next);

    MessageEventSystem::Broadcast("onFreeBear");
    Frames(40);
    ASSERT_TRUE(overlay->MessageShown());
    EXPECT_EQ(overlay->MessageText(), ask.message);
    EXPECT_NEAR(overlay->MessagePoint().y, 0, 1);
    EXPECT_TRUE(overlay->BlockerActive());
    EXPECT_FLOAT_EQ(overlay->BlockerColor().a, 0.45f);

    LogCapture log;
    Tap(ScreenOf(outside));  // anywhere on the blocker
    EXPECT_TRUE(log.Contains("BlockerClicked"));
    EXPECT_EQ(outsideClicks, 0);
    EXPECT_EQ(closes.count, 0);  // the box is still shrinking away
    Frames(8);
    EXPECT_EQ(closes.count, 1);
    EXPECT_FALSE(overlay->BlockerActive());
    // The step that waited for the close: a message at the top, the screen usable.
    EXPECT_TRUE(overlay->MessageShown());
    EXPECT_EQ(overlay->MessageText(), "The next one");
    EXPECT_GT(overlay->MessagePoint().y, 300);
    Tap(ScreenOf(outside));
    EXPECT_EQ(outsideClicks, 1);
    EXPECT_TRUE(overlay->MessageShown());  // this one is not closed by a touch
    EXPECT_FALSE(tutorial.hasTutorial());
}

TEST_F(TutorialPresenterTest, ClosingAHiddenOverlayAnnouncesItAtOnceAndOnlyOnce) {
    CountingHandler closes("onTutorialClose");
    overlay->Close();
    EXPECT_EQ(closes.count, 1);
    overlay->Show("Select free tiles", overlay->messagePosBottom->Ref());
    overlay->ShowHand(inHole->Ref(), 0);
    Frames(30);
    EXPECT_LT(overlay->MessagePoint().y, -300);
    overlay->Close();
    overlay->Close();  // while the box shrinks: one announcement
    EXPECT_FALSE(overlay->HandShown());
    Frames(10);
    EXPECT_EQ(closes.count, 2);
    EXPECT_FALSE(overlay->Active());
}

TEST_F(TutorialPresenterTest, DelayedStepWaitsForItsTimeAndDiesWithTheOverlay) {
    TutorialManager tutorial(overlay);
    TutorialStep s;
    s.eventTriggerName = "onTutorialClose";
    s.message =
        "A tile is 'free' when there is no other tile on top and no other tile is touching it's left or right side.";
    s.messagePosition = overlay->messagePosTop->Ref();
    s.delayShowing = 0.5f;
    tutorial.addTutorialStep(s);
    overlay->Close();
    Frames(13);  // 0.43 s
    EXPECT_FALSE(overlay->MessageShown());
    Frames(3);
    EXPECT_TRUE(overlay->MessageShown());
    EXPECT_FALSE(overlay->BlockerActive());

    TutorialStep again = s;
    again.message = "never";
    tutorial.addTutorialStep(again);
    MessageEventSystem::Broadcast("onTutorialClose");
    overlay->GetNode()->Destroy();
    Frames(30);  // the overlay went with its screen: nothing runs
    SUCCEED();
}

// A tall phone: the design area grows in height; anchors keep to the edges and the holes
// stay on their targets.
class TallScreenTest : public uitest::UiTest {
protected:
    void SetUp() override {
        Start(1080, 1920, 270, 600);
        engine::Screen::SetFit(ScreenFit::ExpandHeight);
    }
};

TEST_F(TallScreenTest, AnchorsAndHolesFollowTheScreenShape) {
    ASSERT_NEAR(engine::Screen::DesignHeight(), 2400, 1);
    Node* tile = Node::Create("Tile");
    tile->SetLocalPosition({0, -3, 0});
    tile->AddBehaviour<BoxCollider>(Vec2{1, 1.5f});
    auto* overlay = TutorialPresenter::Create();
    overlay->Show("top", overlay->messagePosTop->Ref());
    overlay->ShowSpotlight({tile->Ref()}, false);
    Frames(2);
    // The box hangs from the anchor under the top bar.
    EXPECT_NEAR(overlay->MessagePoint().y, 1200 - 310, 1);
    const Vec2 s = Camera::Main()->WorldToScreenPoint({0, -3, 0});
    EXPECT_NEAR(overlay->SpotlightRects().at(0).Center().y, s.y - 1200, 1);
}

}  // namespace
}  // namespace Mahjong
