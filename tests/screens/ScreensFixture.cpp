/*
 * Runs the game's services on top of the gameplay fixture's engine, and turns test steps into real
 * input. Services are made after the base set-up and dropped before its tear-down, so they never
 * outlive it. Touches and the back key are injected into the engine and take effect in the frame
 * stepped right after.
 */
#include "ScreensFixture.h"

#include <filesystem>

#include "board/ResourcesHelper.h"
#include "board_view/ResourcesController.h"
#include "engine/services/Ads.h"
#include "player/PlayerManager.h"
#include "screens/BasicPopup.h"
#include "utils/SingleInstance.h"

using namespace engine;
using namespace engine::ui;

namespace screenstest {

void ScreensTest::SetUp() {
    GameplayTest::SetUp();
    services_ = std::make_unique<Mahjong::App::GameServices>();
}

void ScreensTest::TearDown() {
    services_.reset();
    GameplayTest::TearDown();
}

void ScreensTest::RestartAsNewPlayerAt(int w, int h) {
    // Both calls are virtual, so a derived fixture's own overrides run here too.
    TearDown();
    SetUp();
    StartEngine(kStep, w, h);
    std::filesystem::remove_all(save_);
    std::filesystem::create_directories(save_);
    // Comes after the folder is emptied, so singletons made from here on find no old save.
    Mahjong::SingleInstances::ResetAll();
    Mahjong::ResourcesHelper::SetDataRoot(data_);
    RestartServices();
}

void ScreensTest::RestartServices() {
    // Without this, make_unique would build the new services while the old ones still exist.
    services_.reset();
    services_ = std::make_unique<Mahjong::App::GameServices>();
}

Node* ScreensTest::Layer() {
    if (!layer_) {
        Node* canvas = Node::Create("TestCanvas");
        canvas->AddBehaviour<Canvas>();
        layer_ = CreateNode("PopupLayer", canvas);
        RectTransform::On(layer_)->Stretch();
    }
    return layer_;
}

void PressWidget(Node* n) {
    ASSERT_NE(n, nullptr);
    Vec2 c;
    if (auto* rt = n->Get<RectTransform>()) {
        const Rect r = rt->WorldRect();
        c = {r.x + r.w / 2, r.y + r.h / 2};
    } else {
        const Vec3 p = n->WorldPosition();
        c = {p.x, p.y};
    }
    // Shifts a centre-based position to a corner-based one: at design width 1000, x = -100 becomes
    // 400.
    const Vec2 screen{c.x + Screen::DesignWidth() / 2, c.y + Screen::DesignHeight() / 2};
    Engine& game = Engine::Instance();
    game.InjectPointer(PointerEvent::Phase::Down, screen);
    game.InjectPointer(PointerEvent::Phase::Up, screen);
    game.Step();
}

void ScreensTest::TapNode(Node* n) { PressWidget(n); }

bool ScreensTest::CloseAdvert(double seconds) {
    auto* house = dynamic_cast<engine::services::HouseAdService*>(&engine::services::AdService::Instance());
    if (!house) return false;
    // The overlay must be up and its countdown over before the close button is tapped.
    if (!StepUntil([house] { return house->Overlay() && house->SecondsLeft() <= 0; }, seconds)) return false;
    game().Step();
    TapNode(house->CloseButton());
    return house->Overlay() == nullptr;
}

void ScreensTest::Back() {
    game().InjectBack();
    game().Step();
}

}  // namespace screenstest
