// A game waiting for the player's touch keeps the picture on screen: a frame that changes
// nothing visible (a timer rewriting a label with the same text) is neither drawn nor
// presented, while any change to a node, a drawable, the camera or the window is drawn in
// the very next frame. Counted through a renderer between the engine and SDL.
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"

namespace enginetest {
namespace {

using namespace engine;

// What reached the real renderer.
struct Call {
    enum Kind { Clear, Fill, Draw } kind;
    std::uint64_t texture = 0;
    Rect dst;
    Color tint;
    float degrees = 0;
    bool flipX = false, flipY = false;
};

struct Counts {
    int begins = 0, calls = 0, presents = 0;
    std::vector<Call> frame, presented;  // the frame being drawn; the last one presented
};

class CountingRenderer final : public RenderBackend {
public:
    CountingRenderer(RenderBackend& real, Counts& counts) : real_(real), n_(counts) {}
    std::string Name() const override { return real_.Name(); }
    RectI OutputSize() const override { return real_.OutputSize(); }
    std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& f, std::string* e) override {
        return real_.LoadTexture(f, e);
    }
    std::shared_ptr<Texture> CreateTexture(int w, int h, const std::vector<std::uint32_t>& rgba) override {
        return real_.CreateTexture(w, h, rgba);
    }
    std::shared_ptr<Font> LoadFont(const std::filesystem::path& f, int px, std::string* e) override {
        return real_.LoadFont(f, px, e);
    }
    std::shared_ptr<Texture> RenderText(Font& font, std::string_view s, int wrap, TextAlign a) override {
        return real_.RenderText(font, s, wrap, a);
    }
    int MeasureText(Font& font, std::string_view s) override { return real_.MeasureText(font, s); }
    bool ReadTexture(Texture& t, std::vector<std::uint32_t>& px, int& w, int& h) override {
        return real_.ReadTexture(t, px, w, h);
    }
    void Begin(Color clear) override {
        ++n_.begins;
        n_.frame.clear();
        n_.frame.push_back({Call::Clear, 0, {}, clear});
        real_.Begin(clear);
    }
    void SetClip(const RectI* clip) override { real_.SetClip(clip); }
    void FillRect(const Rect& r, Color c) override {
        ++n_.calls;
        n_.frame.push_back({Call::Fill, 0, r, c});
        real_.FillRect(r, c);
    }
    void Draw(Texture& t, const Rect& src, const Rect& dst, float deg, Vec2 center, bool fx, bool fy,
              Color tint) override {
        ++n_.calls;
        n_.frame.push_back({Call::Draw, t.Id(), dst, tint, deg, fx, fy});
        real_.Draw(t, src, dst, deg, center, fx, fy, tint);
    }
    bool ReadPixels(std::vector<std::uint32_t>& px, int& w, int& h) override { return real_.ReadPixels(px, w, h); }
    bool SavePng(const std::filesystem::path& f, std::string* e) override { return real_.SavePng(f, e); }
    void Present() override {
        ++n_.presents;
        n_.presented = n_.frame;
        real_.Present();
    }

private:
    RenderBackend& real_;
    Counts& n_;
};

class CountingPlatform final : public Platform {
public:
    CountingPlatform(std::unique_ptr<Platform> real, Counts& counts)
        : real_(std::move(real)), renderer_(real_->Renderer(), counts) {}
    RenderBackend& Renderer() override { return renderer_; }
    double Now() const override { return real_->Now(); }
    void PollEvents(std::vector<InputEvent>& out) override { real_->PollEvents(out); }
    void WaitForEvents(double timeout) override { real_->WaitForEvents(timeout); }
    void Sleep(double seconds) override { real_->Sleep(seconds); }
    void Wake() override { real_->Wake(); }
    std::filesystem::path PersistentDataPath() const override { return real_->PersistentDataPath(); }
    std::filesystem::path BasePath() const override { return real_->BasePath(); }
    void StartTextInput() override { real_->StartTextInput(); }
    void StopTextInput() override { real_->StopTextInput(); }
    bool Headless() const override { return real_->Headless(); }

private:
    std::unique_ptr<Platform> real_;
    CountingRenderer renderer_;
};

bool SameFrame(const std::vector<Call>& a, const std::vector<Call>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Call &x = a[i], &y = b[i];
        if (x.kind != y.kind || x.texture != y.texture || x.dst.x != y.dst.x || x.dst.y != y.dst.y ||
            x.dst.w != y.dst.w || x.dst.h != y.dst.h || !(x.tint == y.tint) || x.degrees != y.degrees ||
            x.flipX != y.flipX || x.flipY != y.flipY)
            return false;
    }
    return true;
}

Routine SameTextEverySecond(Label* label, int& runs) {
    while (true) {
        co_await WaitSeconds(1.0);
        label->SetText("Lives 5");  // what a full heart counter writes every second
        ++runs;
    }
}

class RedrawTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        wrapPlatform_ = [this](std::unique_ptr<Platform> p) {
            return std::unique_ptr<Platform>(std::make_unique<CountingPlatform>(std::move(p), n_));
        };
        StartEngine();
        BuildScene();
    }

    std::shared_ptr<Texture> MakeTexture(std::uint32_t rgba) {
        return game().GetPlatform().Renderer().CreateTexture(4, 4, std::vector<std::uint32_t>(16, rgba));
    }
    SpritePtr MakeSprite(std::uint32_t rgba) {
        auto s = std::make_shared<Sprite>();
        s->texture = MakeTexture(rgba);
        s->rect = {0, 0, 4, 4};
        s->pixelsPerUnit = 4;  // one unit
        return s;
    }

    void BuildScene() {
        camNode_ = Node::Create("cam");
        cam_ = camNode_->AddBehaviour<Camera>();
        cam_->SetOrthographicSize(5);
        board_ = Node::Create("board");
        tile_ = Node::Create("tile", board_);
        tile_->SetLocalPosition({1, 1, 0});
        face_ = tile_->AddBehaviour<SpriteRenderer>(MakeSprite(0xff0000ffu));
        Node* rect = Node::Create("rect", board_);
        rect->SetLocalPosition({-2, -2, 1});
        rect->AddBehaviour<SpriteRenderer>()->SetSize({1, 1});
        Node* text = Node::Create("label");
        text->SetLocalPosition({0, 3, 0});
        label_ = text->AddBehaviour<Label>("Lives 5", "", 0.8f);
        hud_ = Node::Create("hud");
        hud_->AddBehaviour<Canvas>();
        button_ = Node::Create("button", hud_);
        button_->SetLocalPosition({0, -700, 0});
        auto* bg = button_->AddBehaviour<SpriteRenderer>();
        bg->SetSize({300, 120});
        bg->SetColor(Color::Hex(0x3080ff));
    }

    // One frame as the loop runs it after a sleep; true when it was drawn.
    bool WakeFrame() {
        game().Update(0.25);
        return game().DrawIfChanged();
    }
    // Brings the screen up to date: the next frames with no change draw nothing.
    void Settle() {
        game().Step();
        ASSERT_TRUE(WakeFrame());
        ASSERT_FALSE(WakeFrame());
    }

    Counts n_;
    Node *camNode_ = nullptr, *board_ = nullptr, *tile_ = nullptr, *hud_ = nullptr, *button_ = nullptr;
    Camera* cam_ = nullptr;
    SpriteRenderer* face_ = nullptr;
    Label* label_ = nullptr;
};

TEST_F(RedrawTest, FramesThatChangeNothingAreNeitherDrawnNorPresented) {
    game().Step();
    // A frame drawn with Draw is not known: the first check draws and presents.
    EXPECT_TRUE(WakeFrame());
    EXPECT_EQ(n_.presents, 2);
    EXPECT_GE(n_.presented.size(), 4u);  // background, tile, rectangle, label, button
    const Counts drawn = n_;
    int runs = 0;
    label_->GetNode()->StartRoutine(SameTextEverySecond(label_, runs));
    tile_->SetLocalPosition({1, 1, 0});  // set to what it already is
    face_->SetColor(face_->GetColor());
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(WakeFrame()) << "frame " << i;
    EXPECT_EQ(runs, 3);  // the timer ran and rewrote the label, to the same text
    EXPECT_EQ(n_.begins, drawn.begins);
    EXPECT_EQ(n_.calls, drawn.calls);
    EXPECT_EQ(n_.presents, drawn.presents);
}

TEST_F(RedrawTest, EveryKindOfChangeIsDrawnInTheNextFrame) {
    SpritePtr blue = MakeSprite(0x0000ffffu);
    Node* made = nullptr;
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"tile moved", [&] { tile_->SetLocalPosition({1.5f, 1, 0}); }},
        {"tile moved in depth", [&] { tile_->SetLocalPosition({1.5f, 1, 2}); }},
        {"its parent moved", [&] { board_->SetLocalPosition({0.25f, 0, 0}); }},
        {"tile rotated", [&] { tile_->SetRotation(30); }},
        {"tile scaled", [&] { tile_->SetLocalScale({1.2f, 1.2f, 1}); }},
        {"node tinted", [&] { tile_->SetColor({0.5f, 0.5f, 0.5f, 1}); }},
        {"parent faded", [&] { board_->SetAlpha(0.5f); }},
        {"sprite tinted", [&] { face_->SetColor({1, 1, 0, 1}); }},
        {"another sprite", [&] { face_->SetSprite(blue); }},
        {"a new picture of the same size", [&] { face_->SetSprite(MakeSprite(0x00ff00ffu)); }},
        {"sprite flipped", [&] { face_->SetFlip(true, false); }},
        {"sprite hidden", [&] { face_->SetEnabled(false); }},
        {"sprite shown", [&] { face_->SetEnabled(true); }},
        {"node deactivated", [&] { tile_->SetActive(false); }},
        {"node activated", [&] { tile_->SetActive(true); }},
        {"label rewritten", [&] { label_->SetText("Lives 4"); }},
        {"label recoloured", [&] { label_->SetColor({1, 0, 0, 1}); }},
        {"node made", [&] { made = Node::Create("made"); made->AddBehaviour<SpriteRenderer>(blue); }},
        {"node destroyed", [&] { made->Destroy(); }},
        {"camera moved", [&] { camNode_->SetLocalPosition({0.5f, 0, 0}); }},
        {"camera zoomed", [&] { cam_->SetOrthographicSize(6); }},
        {"camera background", [&] { cam_->background = Color::Hex(0x400000); }},
        {"screen-space node moved", [&] { button_->SetLocalPosition({0, -600, 0}); }},
        {"screen-space subtree hidden", [&] { hud_->SetActive(false); }},
        {"a tween's first step", [&] { hud_->SetActive(true); Tween::LocalMoveX(tile_, 3, 1.0f); }},
    };
    Settle();
    for (const Case& c : cases) {
        const std::vector<Call> before = n_.presented;
        const int presents = n_.presents;
        c.change();
        EXPECT_TRUE(WakeFrame()) << c.what;
        EXPECT_EQ(n_.presents, presents + 1) << c.what;
        EXPECT_FALSE(SameFrame(n_.presented, before)) << c.what << ": the old picture was presented again";
        Tweens::Kill(tile_);
        game().Update(0.25);
        game().DrawIfChanged();  // a tween's last step or a deferred destruction
        EXPECT_FALSE(WakeFrame()) << c.what << ": settled";
    }
}

TEST_F(RedrawTest, TheRealPassDrawsTheNewState) {
    Settle();
    const Vec2 tileOut = Screen::ScreenToOutput(cam_->WorldToScreenPoint({1, 1, 0}));
    tile_->SetLocalPosition({2, 1, 0});
    face_->SetColor({0, 1, 0, 1});
    ASSERT_TRUE(WakeFrame());
    const Vec2 movedOut = Screen::ScreenToOutput(cam_->WorldToScreenPoint({2, 1, 0}));
    const std::uint64_t red = face_->GetSprite()->texture->Id();
    bool found = false;
    for (const Call& c : n_.presented)
        if (c.kind == Call::Draw && c.texture == red) {
            found = true;
            EXPECT_NEAR(c.dst.x + c.dst.w / 2, movedOut.x, 1);
            EXPECT_NE(int(c.dst.x + c.dst.w / 2), int(tileOut.x));
            EXPECT_EQ(c.tint, (Color{0, 1, 0, 1}));
        }
    EXPECT_TRUE(found);
}

TEST_F(RedrawTest, ExposedOrResizedWindowsAndDirectDrawsAreDrawnAgain) {
    Settle();
    InputEvent exposed;
    exposed.type = InputEvent::Type::Exposed;
    game().InjectEvent(exposed);
    EXPECT_TRUE(WakeFrame()) << "exposed";
    EXPECT_FALSE(WakeFrame());

    InputEvent resized;
    resized.type = InputEvent::Type::Resized;
    game().InjectEvent(resized);
    EXPECT_TRUE(WakeFrame()) << "resized";
    EXPECT_FALSE(WakeFrame());

    // The window system's own events, through the SDL layer.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    EXPECT_TRUE(WakeFrame()) << "SDL expose";
    EXPECT_FALSE(WakeFrame());
    e.window.event = SDL_WINDOWEVENT_ENTER;  // the mouse crossing the edge changes nothing
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    EXPECT_FALSE(WakeFrame()) << "SDL enter";
    SDL_Event reset{};
    reset.type = SDL_RENDER_TARGETS_RESET;
    ASSERT_EQ(SDL_PushEvent(&reset), 1) << SDL_GetError();
    EXPECT_TRUE(WakeFrame()) << "render targets reset";

    // Something else presented in between (a test's own Draw): the next check draws.
    game().Update(0.25);
    game().Draw();
    game().Present();
    EXPECT_TRUE(WakeFrame()) << "after a direct draw";
    EXPECT_FALSE(WakeFrame());
}

TEST_F(RedrawTest, StepsAndFixedStepRunsStillDrawEveryFrame) {
    game().Step();
    const int begins = n_.begins, presents = n_.presents;
    game().StepFrames(3);
    EXPECT_EQ(n_.begins, begins + 3);
    EXPECT_EQ(n_.presents, presents + 3);
    EXPECT_EQ(game().Run({/*maxFrames*/ static_cast<long long>(game().FrameCount()) + 4, -1, {}, {}}), 0);
    EXPECT_EQ(n_.begins, begins + 7);
    EXPECT_EQ(n_.presents, presents + 7);
}

}  // namespace
}  // namespace enginetest
