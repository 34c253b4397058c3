#pragma once
// The gameplay fixture with the game's services, installed by the game's own start path
// (the toaster, the popups, sound, adverts, the back key): a popup layer on a canvas for
// popups opened on their own, touches on widgets through the real input path, and the
// back key.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "GameplayFixture.h"
#include "app/GameServices.h"
#include "engine/ui/Widgets.h"
#include "services/game/GameHooks.h"

namespace screenstest {

// A video service that holds the reward until the test says the video ended, and an
// interstitial that stays on screen until the test closes it; counts what it was asked for.
class FakeAds : public Mahjong::IAdsManager {
public:
    void ShowVideoAds(std::function<void()> onComplete) override {
        ++asked;
        pending = std::move(onComplete);
    }
    void ShowInterstitialAds(std::function<void()> onClosed) override {
        ++interstitials;
        interstitialOpen = true;
        afterInterstitial = std::move(onClosed);
    }
    void Finish() {
        if (auto fn = std::exchange(pending, nullptr)) fn();
    }
    // The player closes the interstitial.
    void CloseInterstitial() {
        interstitialOpen = false;
        if (auto fn = std::exchange(afterInterstitial, nullptr)) fn();
    }
    std::function<void()> pending, afterInterstitial;
    int asked = 0;
    int interstitials = 0;
    bool interstitialOpen = false;
};

// A touch on the middle of a widget (a node with a rectangle) or of a plain node, through
// the running engine's input path, then one frame: for steps written outside a fixture.
void PressWidget(engine::Node* n);

class ScreensTest : public gameplaytest::GameplayTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A canvas with a popup layer (no gameplay scene).
    engine::Node* Layer();
    // A touch on the middle of a widget (a node with a rectangle) or of a plain node.
    void TapNode(engine::Node* n);
    void Back();
    // The advert on screen (the desktop's house adverts), closed by a tap on its close
    // button as soon as its countdown lets the player; false when none comes up.
    bool CloseAdvert(double seconds = 10);
    // The fixture again with a window of w by h pixels and a new player: nothing of the
    // one before is read back (each picture or case at its own phone size).
    void RestartAsNewPlayerAt(int w, int h);
    // The game's services made again, as `main` makes them, after the engine was made anew.
    void RestartServices();
    engine::Node* layer_ = nullptr;
    // The game's services, as `main` makes them.
    std::unique_ptr<Mahjong::App::GameServices> services_;
};

}  // namespace screenstest
