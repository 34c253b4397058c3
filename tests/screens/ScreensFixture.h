#pragma once
// The gameplay fixture with the popups installed: a popup layer on a canvas for popups
// opened on their own, touches on widgets through the real input path, and the back key.

#include <string>

#include "GameplayFixture.h"
#include "engine/ui/Widgets.h"

namespace screenstest {

class ScreensTest : public gameplaytest::GameplayTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A canvas with a popup layer (no gameplay scene).
    engine::Node* Layer();
    // A touch on the middle of a widget (a node with a rectangle) or of a plain node.
    void TapNode(engine::Node* n);
    void Back();
    engine::Node* layer_ = nullptr;
};

}  // namespace screenstest
