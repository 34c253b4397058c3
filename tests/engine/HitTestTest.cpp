#include <string>
#include <vector>

#include "EngineFixture.h"

namespace enginetest {
namespace {

using namespace engine;

class HitTestTest : public EngineTest {
protected:
    Camera* MakeCamera(Vec3 at, float size) {
        Node* n = Node::Create("cam");
        n->SetLocalPosition(at);
        auto* cam = n->AddBehaviour<Camera>();
        cam->SetOrthographicSize(size);
        return cam;
    }
    Node* Box(const std::string& name, Node* parent, Vec3 at, Vec2 size = {1, 1.5f}) {
        Node* n = Node::Create(name, parent);
        n->SetLocalPosition(at);
        n->AddBehaviour<BoxCollider>(size);
        return n;
    }
};

TEST_F(HitTestTest, CameraConvertsBetweenScreenAndWorld) {
    Camera* cam = MakeCamera({2, 3, -10}, 5);
    // Screen points: design pixels (1080 by 1920), origin bottom-left.
    const Vec3 centre = cam->ScreenToWorldPoint({540, 960});
    EXPECT_NEAR(centre.x, 2, 1e-5);
    EXPECT_NEAR(centre.y, 3, 1e-5);
    const Vec3 corner = cam->ScreenToWorldPoint({0, 0});
    EXPECT_NEAR(corner.x, 2 - 5 * 1080.f / 1920.f, 1e-4);
    EXPECT_NEAR(corner.y, -2, 1e-4);
    const Vec2 back = cam->WorldToScreenPoint({4.5f, -1.25f, 0});
    const Vec3 again = cam->ScreenToWorldPoint(back);
    EXPECT_NEAR(again.x, 4.5f, 1e-4);
    EXPECT_NEAR(again.y, -1.25f, 1e-4);
    // A tween of the camera's size zooms the conversion with it.
    cam->SizeTo(10, 0.5f)->SetEase(Ease::Linear);
    game().StepFrames(3);  // start, then 0.5 s in steps of 0.25
    EXPECT_NEAR(cam->OrthographicSize(), 10, 1e-4);
    EXPECT_NEAR(cam->ScreenToWorldPoint({540, 1920}).y, 13, 1e-4);
}

TEST_F(HitTestTest, TheLetterboxMapsWindowPixelsToScreenPoints) {
    // A square window: the portrait design area is centred with bars left and right.
    Screen::Fit({0, 0, 1000, 1000});
    EXPECT_NEAR(Screen::Scale(), 1000.f / 1920.f, 1e-6);
    EXPECT_NEAR(Screen::Viewport().x, (1000 - 1080 * 1000.f / 1920.f) / 2, 1e-3);
    const Vec2 topLeft = Screen::OutputToScreen({Screen::Viewport().x, 0});
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, 1920, 1e-3);
    const Vec2 mid = Screen::OutputToScreen({500, 500});
    EXPECT_NEAR(mid.x, 540, 1e-3);
    EXPECT_NEAR(mid.y, 960, 1e-3);
    Screen::Fit({0, 0, 270, 480});
}

TEST_F(HitTestTest, TheFrontmostColliderWinsByDrawOrder) {
    MakeCamera({0, 0, -10}, 5);
    // Two layers like the board's: a layer container at depth minus its index; inside,
    // depth grows towards the upper left.
    Node* layer0 = Node::Create("layer0");
    Node* layer1 = Node::Create("layer1");
    layer1->SetLocalPosition({-0.1f, 0.1f, -1});
    Node* low = Box("low", layer0, {0, 0, 1});
    Node* lowRight = Box("lowRight", layer0, {0.45f, 0, 1 - 0.45f / 1000});
    Node* high = Box("high", layer1, {1.0f, 0, 1});
    Node* tieFirst = Box("tieFirst", nullptr, {3, 3, 0});
    Node* tieSecond = Box("tieSecond", nullptr, {3.2f, 3, 0});

    struct Case {
        Vec2 point;
        Node* expected;
    };
    const Case cases[] = {
        {{-0.4f, 0}, low},           // only the left tile
        {{0.1f, 0}, lowRight},       // overlap inside a layer: the one further right
        {{0.45f, 0}, high},          // overlap across layers: the higher layer
        {{3.1f, 3}, tieSecond},      // equal depth: the one made later
        {{8, 8}, nullptr},           // empty space
    };
    for (const auto& c : cases) EXPECT_EQ(game().HitTestWorld(c.point), c.expected) << c.point.x << "," << c.point.y;
    const auto all = game().HitTestWorldAll({0.45f, 0});
    EXPECT_EQ(all, (std::vector<Node*>{high, lowRight, low}));
    // Inactive and destroyed nodes are not hit.
    high->SetActive(false);
    EXPECT_EQ(game().HitTestWorld({0.45f, 0}), lowRight);
    lowRight->Destroy();
    EXPECT_EQ(game().HitTestWorld({0.45f, 0}), low);
    (void)tieFirst;
}

class PressRecorder : public Behaviour {
public:
    bool OnPointerDown(PointerEvent& e) override {
        downs.push_back(e.position);
        return true;
    }
    bool OnPointerUp(PointerEvent& e) override {
        ups++;
        lastUpHit = e.hit;
        return true;
    }
    bool OnPointerMove(PointerEvent&) override {
        moves++;
        return true;
    }
    std::vector<Vec2> downs;
    int ups = 0, moves = 0;
    NodeRef lastUpHit;
};

TEST_F(HitTestTest, ScreenSpaceTakesThePointerBeforeTheWorldAndPressesBubbleUp) {
    Camera* cam = MakeCamera({0, 0, -10}, 5);
    Node* board = Node::Create("board");
    auto* boardInput = board->AddBehaviour<PressRecorder>();
    Node* tile = Box("tile", board, {0, 0, 0});  // no handler of its own: bubbles to the board
    // A screen-space button over the world's upper half.
    Node* canvas = Node::Create("canvas");
    canvas->AddBehaviour<Canvas>();
    Node* button = Node::Create("button", canvas);
    button->SetLocalPosition({0, 500, 0});
    button->AddBehaviour<BoxCollider>(Vec2{1080, 960});
    auto* buttonInput = button->AddBehaviour<PressRecorder>();

    const Vec2 onTile = cam->WorldToScreenPoint({0, 0, 0});  // the screen's centre: below the button
    const Vec2 onButton{540, 1500};
    EXPECT_EQ(game().HitTest(onTile), tile);
    EXPECT_EQ(game().HitTest(onButton), button);

    game().InjectPointer(PointerEvent::Phase::Down, onTile);
    game().InjectPointer(PointerEvent::Phase::Move, {600, 900});
    game().InjectPointer(PointerEvent::Phase::Up, onButton);  // released elsewhere
    game().Step();
    ASSERT_EQ(boardInput->downs.size(), 1u);
    EXPECT_NEAR(boardInput->downs[0].x, onTile.x, 0.5f);
    EXPECT_NEAR(boardInput->downs[0].y, onTile.y, 0.5f);
    EXPECT_EQ(boardInput->moves, 1);
    EXPECT_EQ(boardInput->ups, 1);  // the release goes to who took the press
    EXPECT_EQ(boardInput->lastUpHit.Get(), button);
    EXPECT_TRUE(buttonInput->downs.empty());
    EXPECT_EQ(game().GetInput().PointerEvents().size(), 3u);

    game().InjectPointer(PointerEvent::Phase::Down, onButton, 1);
    game().Step();
    EXPECT_EQ(buttonInput->downs.size(), 1u);
    EXPECT_EQ(boardInput->downs.size(), 1u);

    ASSERT_TRUE(game().InjectTapAtWorld({0.2f, -0.3f}));  // on the tile, below the button
    game().Step();
    EXPECT_EQ(boardInput->downs.size(), 2u);
    EXPECT_EQ(boardInput->ups, 2);
}

// A button growing in from a third of its size. A press where it comes to rest misses it as
// it stands: a tween made to complete on a press jumps to its end (its callback runs) and
// the press is hit-tested again; one that is not keeps running and the press misses. A
// press on the button where it is seen goes to it there, and the tween runs on.
TEST_F(HitTestTest, APressShortOfWhatGrowsInCompletesItsTweenAndLandsWhereItComesToRest) {
    const struct {
        const char* what;
        bool completeOnPress;
        bool atRest;  // pressed where the button comes to rest; else where it is now
        bool taken;
        bool completed;
    } cases[] = {
        {"at rest, completed on a press", true, true, true, true},
        {"at rest, left running", false, true, false, false},
        {"where it is seen, completed on a press", true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Node* canvas = Node::Create("canvas");
        canvas->AddBehaviour<Canvas>();
        Node* panel = Node::Create("panel", canvas);
        panel->SetLocalScale({0.3f, 0.3f, 1});
        Node* button = Node::Create("button", panel);
        button->SetLocalPosition({0, 600, 0});
        button->AddBehaviour<BoxCollider>(Vec2{400, 200});
        auto* input = button->AddBehaviour<PressRecorder>();
        int completed = 0;
        Tween::Scale(panel, Vec3{1, 1, 1}, 10.f)->SetCompleteOnPress(c.completeOnPress)->OnComplete([&] {
            ++completed;
        });
        game().Step();  // the tween has started: the panel is still small
        const Vec2 atRest{540, 960 + 600}, now{540, 960 + 0.3f * 600};
        ASSERT_EQ(game().HitTest(atRest), nullptr);
        ASSERT_EQ(game().HitTest(now), button);
        const Vec2 point = c.atRest ? atRest : now;
        game().InjectPointer(PointerEvent::Phase::Down, point);
        game().InjectPointer(PointerEvent::Phase::Up, point);
        game().Step();
        EXPECT_EQ(input->downs.size(), c.taken ? 1u : 0u);
        EXPECT_EQ(input->ups, c.taken ? 1 : 0);
        EXPECT_EQ(completed, c.completed ? 1 : 0);
        if (c.completed)
            EXPECT_FLOAT_EQ(panel->LocalScale().x, 1.f);
        else
            EXPECT_LT(panel->LocalScale().x, 0.5f);
        canvas->Destroy();
        game().Step();
    }
}

TEST_F(HitTestTest, TheBackKeyIsReportedOncePerFrame) {
    int calls = 0;
    game().SetBackKeyHandler([&] { ++calls; });
    game().InjectBack();
    game().InjectBack();
    game().Step();
    EXPECT_TRUE(game().GetInput().BackReleased());
    EXPECT_EQ(calls, 1);
    game().Step();
    EXPECT_FALSE(game().GetInput().BackReleased());
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace enginetest
