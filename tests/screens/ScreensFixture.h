#pragma once
// The gameplay fixture with the popups installed: a popup layer on a canvas for popups
// opened on their own, touches on widgets through the real input path, and the back key.

#include <functional>
#include <string>
#include <utility>

#include "GameplayFixture.h"
#include "engine/ui/Widgets.h"
#include "gameplay/GameplaySeams.h"

namespace screenstest {

// A video service that holds the reward until the test says the video ended, and counts
// what it was asked for.
class FakeAds : public Mahjong::Gameplay::IAdsManager {
public:
    void ShowVideoAds(std::function<void()> onComplete) override {
        ++asked;
        pending = std::move(onComplete);
    }
    void ShowInterstitialAds() override { ++interstitials; }
    void Finish() {
        if (auto fn = std::exchange(pending, nullptr)) fn();
    }
    std::function<void()> pending;
    int asked = 0;
    int interstitials = 0;
};

class ScreensTest : public gameplaytest::GameplayTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A canvas with a popup layer (no gameplay scene).
    engine::Node* Layer();
    // A touch on the middle of a widget (a node with a rectangle) or of a plain node.
    void TapNode(engine::Node* n);
    void Back();
    // The fixture again with a window of w by h pixels and a new player: nothing of the
    // one before is read back (each picture or case at its own phone size).
    void RestartAsNewPlayerAt(int w, int h);
    engine::Node* layer_ = nullptr;
};

}  // namespace screenstest
