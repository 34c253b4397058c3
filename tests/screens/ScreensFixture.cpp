#include "ScreensFixture.h"

#include "screens/BasicPopup.h"
#include "screens/GameplayPopups.h"
#include "services/BackManager.h"

using namespace engine;
using namespace engine::ui;

namespace screenstest {

void ScreensTest::SetUp() {
    GameplayTest::SetUp();
    Templates::Instance().Clear();
    Mahjong::Screens::InstallGameplayPopups();
    game().SetBackKeyHandler([] { Mahjong::BackManager::Instance().processBack(); });
}

void ScreensTest::TearDown() {
    Mahjong::Screens::UninstallGameplayPopups();
    GameplayTest::TearDown();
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

void ScreensTest::TapNode(Node* n) {
    ASSERT_NE(n, nullptr);
    Vec2 c;
    if (auto* rt = n->Get<RectTransform>()) {
        const Rect r = rt->WorldRect();
        c = {r.x + r.w / 2, r.y + r.h / 2};
    } else {
        const Vec3 p = n->WorldPosition();
        c = {p.x, p.y};
    }
    const Vec2 screen{c.x + Screen::DesignWidth() / 2, c.y + Screen::DesignHeight() / 2};
    game().InjectPointer(PointerEvent::Phase::Down, screen);
    game().InjectPointer(PointerEvent::Phase::Up, screen);
    game().Step();
}

void ScreensTest::Back() {
    game().InjectBack();
    game().Step();
}

}  // namespace screenstest
