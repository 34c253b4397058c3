/*
 * Runs a headless engine for each test and turns test actions into pointer events and frames.
 * Start builds the platform, the engine, a canvas and a camera, and a test may call it again for
 * another screen size. The pointer helpers inject one event and step one frame, using the
 * coordinates ScreenOf returns.
 */
#include "UiFixture.h"

#include "engine/sdl/SdlPlatform.h"

namespace uitest {

void UiTest::SetUp() { Start(); }

void UiTest::Start(float designW, float designH, int windowW, int windowH) {
    // The old engine must go before the new one is made; assigning over it would leave both alive
    // for a while and destroy the old one last.
    game_.reset();
    engine::Screen::SetFit(engine::ScreenFit::Letterbox);
    engine::PlatformConfig pc;
    pc.headless = true;
    pc.windowWidth = windowW;
    pc.windowHeight = windowH;
    pc.saveDir = save_;
    std::string error;
    auto platform = engine::sdl::CreatePlatform(pc, &error);
    ASSERT_TRUE(platform) << error;
    engine::EngineConfig ec;
    ec.dataRoot = std::filesystem::path(MAHJONG_SOURCE_DIR) / "data";
    // Frames have a fixed length whatever the machine's speed, so 30 of them are one second of
    // game time.
    ec.fixedStep = 1.0 / 30;
    ec.designWidth = designW;
    ec.designHeight = designH;
    game_ = std::make_unique<engine::Engine>(std::move(platform), ec);
    canvas_ = engine::Node::Create("Canvas");
    canvas_->AddBehaviour<engine::Canvas>();
    auto* cam = engine::Node::Create("Camera")->AddBehaviour<engine::Camera>();
    cam->background = engine::Color::Black();
}

void UiTest::TearDown() {
    // The fit belongs to Screen, not to the engine, so it would carry over to the next test.
    engine::Screen::SetFit(engine::ScreenFit::Letterbox);
    game_.reset();
}

engine::Vec2 UiTest::ScreenOf(engine::Node* n) {
    // World coordinates start at the screen's middle and screen coordinates at its lower left
    // corner, so half the design size is added: a centred node on 1080 x 1920 gives (540, 960).
    const engine::Rect r = engine::ui::RectTransform::On(n)->WorldRect();
    return {r.x + r.w / 2 + engine::Screen::DesignWidth() / 2, r.y + r.h / 2 + engine::Screen::DesignHeight() / 2};
}

void UiTest::Press(engine::Vec2 s, int pointer) {
    game_->InjectPointer(engine::PointerEvent::Phase::Down, s, pointer);
    game_->Step();
}
void UiTest::Move(engine::Vec2 s, int pointer) {
    game_->InjectPointer(engine::PointerEvent::Phase::Move, s, pointer);
    game_->Step();
}
void UiTest::Release(engine::Vec2 s, int pointer) {
    game_->InjectPointer(engine::PointerEvent::Phase::Up, s, pointer);
    game_->Step();
}

std::uint32_t UiTest::PixelAt(engine::Vec2 screen) {
    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    if (!game_->ReadPixels(px, w, h)) return 0;
    const engine::Vec2 o = engine::Screen::ScreenToOutput(screen);
    // A point on the far edge maps to w or h, one past the last pixel, so it is pulled back
    // inside.
    const int x = std::clamp(int(o.x), 0, w - 1), y = std::clamp(int(o.y), 0, h - 1);
    return px[std::size_t(y) * std::size_t(w) + std::size_t(x)];
}

engine::SpritePtr WhiteSprite(int w, int h) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = "white";
    // Needs a running engine, whose renderer creates the texture. The sizes are widened before
    // multiplying, so the product is not computed in int.
    s->texture = engine::Engine::Instance().GetPlatform().Renderer().CreateTexture(
        w, h, std::vector<std::uint32_t>(std::size_t(w) * std::size_t(h), 0xffffffffu));
    s->rect = {0, 0, float(w), float(h)};
    return s;
}

}  // namespace uitest
