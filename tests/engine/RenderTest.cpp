#include <cstdint>
#include <vector>

#include "EngineFixture.h"

namespace enginetest {
namespace {

using namespace engine;

struct Rgb {
    int r, g, b;
};

class RenderTest : public EngineTest {
protected:
    Node* Rect(const char* name, Vec3 at, Vec2 size, Color c, Node* parent = nullptr) {
        Node* n = Node::Create(name, parent);
        n->SetLocalPosition(at);
        auto* r = n->AddBehaviour<SpriteRenderer>();
        r->SetSize(size);
        r->SetColor(c);
        return n;
    }
    void Frame() {
        game().Step();
        game().Draw();
        ASSERT_TRUE(game().ReadPixels(px_, w_, h_));
    }
    Rgb At(int x, int y) const {
        const std::uint32_t p = px_[static_cast<std::size_t>(y * w_ + x)];
        return {int(p >> 24), int((p >> 16) & 0xff), int((p >> 8) & 0xff)};
    }
    // The output pixel under a world point.
    Rgb AtWorld(Camera* cam, Vec2 world) const {
        const Vec2 out = Screen::ScreenToOutput(cam->WorldToScreenPoint({world.x, world.y, 0}));
        return At(static_cast<int>(out.x), static_cast<int>(out.y));
    }
    std::vector<std::uint32_t> px_;
    int w_ = 0, h_ = 0;
};

void ExpectColour(Rgb got, Rgb want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 3) << what;
    EXPECT_NEAR(got.g, want.g, 3) << what;
    EXPECT_NEAR(got.b, want.b, 3) << what;
}

TEST_F(RenderTest, ASmallSceneDrawsByDepthWithCanvasesOnTop) {
    Node* camNode = Node::Create("cam");
    auto* cam = camNode->AddBehaviour<Camera>();
    cam->SetOrthographicSize(5);
    cam->background = Color::Hex(0x102030);

    Rect("red", {-1.5f, 0, 0}, {2, 2}, Color::Hex(0xff0000));
    Rect("green", {-1, 0, -1}, {2, 2}, Color::Hex(0x00ff00));  // nearer: in front
    Rect("nearFirst", {1.5f, 2, -1}, {1, 1}, Color::Hex(0x0000ff));
    Rect("farLater", {1, 2, 0}, {1, 1}, Color::Hex(0xff00ff));     // made later but farther
    Rect("tieFirst", {1, -2, 0}, {1, 1}, Color::Hex(0xffff00));
    Rect("tieLater", {1.5f, -2, 0}, {1, 1}, Color::Hex(0x00ffff));  // same depth, made later: in front
    Rect("half", {-2, -4, 0}, {1, 1}, Color::White())->SetAlpha(0.5f);
    Rect("underPanel", {0, -3.125f, 0}, {4, 0.5f}, Color::White());
    // A texture sprite of its own.
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = game().GetPlatform().Renderer().CreateTexture(2, 2, std::vector<std::uint32_t>(4, 0xff8000ffu));
    sprite->rect = {0, 0, 2, 2};
    sprite->pixelsPerUnit = 2;  // one world unit
    Node* picture = Node::Create("picture");
    picture->SetLocalPosition({-2, 3, 0});
    picture->AddBehaviour<SpriteRenderer>(sprite);
    // Screen space over everything: a band at canvas y -600 (design y 360).
    Node* canvas = Node::Create("canvas");
    canvas->AddBehaviour<Canvas>();
    Rect("panel", {0, -600, 0}, {1080, 100}, Color::Hex(0x3050c0), canvas);

    Frame();
    ExpectColour(AtWorld(cam, {-2.3f, 0}), {255, 0, 0}, "red alone");
    ExpectColour(AtWorld(cam, {-1.5f, 0}), {0, 255, 0}, "lower depth in front");
    ExpectColour(AtWorld(cam, {1.25f, 2}), {0, 0, 255}, "depth beats creation order");
    ExpectColour(AtWorld(cam, {1.25f, -2}), {0, 255, 255}, "equal depth: made later in front");
    ExpectColour(AtWorld(cam, {-2, -4}), {(0x10 + 255) / 2, (0x20 + 255) / 2, (0x30 + 255) / 2}, "half alpha");
    ExpectColour(AtWorld(cam, {0, -3.125f}), {0x30, 0x50, 0xc0}, "canvas over the world");
    ExpectColour(AtWorld(cam, {-2, 3}), {255, 128, 0}, "texture sprite");
    ExpectColour(AtWorld(cam, {0, 4}), {0x10, 0x20, 0x30}, "background");

    // The screenshot is a PNG of the same frame that reads back at the window's size.
    const auto shot = data_ / "shots" / "frame.png";
    std::filesystem::create_directories(shot.parent_path());
    ASSERT_TRUE(game().SaveScreenshot(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 100u);
    auto back = game().GetResources().Load("shots/frame");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "frame");
    EXPECT_EQ(back->texture->Width(), 270);
    EXPECT_EQ(back->texture->Height(), 480);
}

TEST_F(RenderTest, AWiderWindowIsLetterboxed) {
    StartEngine(0.25, 400, 480);
    auto* cam = Node::Create("cam")->AddBehaviour<Camera>();
    cam->background = Color::Hex(0x204060);
    Frame();
    ASSERT_EQ(w_, 400);
    ExpectColour(At(10, 240), {0, 0, 0}, "left bar");
    ExpectColour(At(390, 240), {0, 0, 0}, "right bar");
    ExpectColour(At(200, 240), {0x20, 0x40, 0x60}, "design area");
    EXPECT_NEAR(Screen::Viewport().x, 65, 0.5f);
}

TEST_F(RenderTest, RotatedAndScaledSpritesCoverWhereTheirTransformSays) {
    auto* cam = Node::Create("cam")->AddBehaviour<Camera>();
    cam->SetOrthographicSize(5);
    cam->background = Color::Black();
    // A 4 by 0.5 bar turned a quarter: it stands upright.
    Node* bar = Rect("bar", {0, 0, 0}, {4, 0.5f}, Color::White());
    bar->SetRotation(90);
    // Scaled by its parent to twice its size.
    Node* group = Node::Create("group");
    group->SetLocalPosition({1.5f, 3, 0});
    group->SetLocalScale({2, 2, 1});
    Rect("small", {0, 0, 0}, {0.5f, 0.5f}, Color::Hex(0xff0000), group);
    Frame();
    ExpectColour(AtWorld(cam, {0, 1.6f}), {255, 255, 255}, "upright bar, top");
    ExpectColour(AtWorld(cam, {1.6f, 0}), {0, 0, 0}, "nothing where it lay");
    ExpectColour(AtWorld(cam, {1.9f, 3.4f}), {255, 0, 0}, "scaled up by its parent");
    ExpectColour(AtWorld(cam, {2.2f, 3}), {0, 0, 0}, "but no further");
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

TEST_F(RenderTest, ALabelDrawsItsTextCentredOnItsNode) {
    auto* cam = engine::Node::Create("cam")->AddBehaviour<engine::Camera>();
    cam->SetOrthographicSize(5);
    cam->background = engine::Color::Black();
    engine::Node* n = engine::Node::Create("label");
    n->SetLocalPosition({1, 1, 0});
    auto* label = n->AddBehaviour<engine::Label>("MMMM", "", 1.0f);  // a line one unit high
    label->SetColor(engine::Color::Hex(0xffffff));
    Frame();
    // Lit pixels inside the text's box around (1, 1), none far from it.
    auto litIn = [&](engine::Vec2 a, engine::Vec2 b) {
        const engine::Vec2 p = engine::Screen::ScreenToOutput(cam->WorldToScreenPoint({a.x, a.y, 0}));
        const engine::Vec2 q = engine::Screen::ScreenToOutput(cam->WorldToScreenPoint({b.x, b.y, 0}));
        int lit = 0;
        for (int y = int(std::min(p.y, q.y)); y < int(std::max(p.y, q.y)); ++y)
            for (int x = int(std::min(p.x, q.x)); x < int(std::max(p.x, q.x)); ++x)
                if (At(x, y).r > 128) ++lit;
        return lit;
    };
    EXPECT_GT(litIn({0.0f, 0.6f}, {2.0f, 1.4f}), 50);
    EXPECT_EQ(litIn({-2.5f, -4}, {-0.5f, -1}), 0);
    EXPECT_EQ(litIn({1.0f, 2.0f}, {2.5f, 4}), 0);
    label->SetText("");
    Frame();
    EXPECT_EQ(litIn({0.0f, 0.6f}, {2.0f, 1.4f}), 0);
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

TEST_F(RenderTest, ASteadilyScaledSpriteLooksTheSameFromItsPrescaledCopy) {
    auto* cam = engine::Node::Create("cam")->AddBehaviour<engine::Camera>();
    cam->SetOrthographicSize(5);
    cam->background = engine::Color::Black();
    // Left half red, right half blue, drawn about twelve times its size.
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = game().GetPlatform().Renderer().CreateTexture(
        4, 2, {0xff0000ffu, 0xff0000ffu, 0x0000ffffu, 0x0000ffffu, 0xff0000ffu, 0xff0000ffu, 0x0000ffffu, 0x0000ffffu});
    sprite->rect = {0, 0, 4, 2};
    sprite->pixelsPerUnit = 2;
    engine::Node* n = engine::Node::Create("two colours");
    n->AddBehaviour<engine::SpriteRenderer>(sprite);
    std::vector<Rgb> left, right;
    for (int frame = 0; frame < 6; ++frame) {
        if (frame == 5) n->SetColor({1, 1, 1, 0.5f});  // a tint on the copy too
        Frame();
        left.push_back(AtWorld(cam, {-0.6f, 0}));
        right.push_back(AtWorld(cam, {0.6f, 0}));
    }
    for (int frame = 0; frame < 5; ++frame) {
        ExpectColour(left[frame], {255, 0, 0}, "left");
        ExpectColour(right[frame], {0, 0, 255}, "right");
    }
    ExpectColour(left[5], {128, 0, 0}, "half alpha left");
    ExpectColour(right[5], {0, 0, 128}, "half alpha right");
}

}  // namespace
}  // namespace enginetest
