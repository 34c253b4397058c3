#pragma once
// The tutorial overlay of a screen: a message bubble at one of three anchors, a layer that
// dims the screen with holes cut around the elements the player should touch (touches in a
// hole reach the element below, every other touch is caught), and a pointing hand. A step
// queue (TutorialManager) drives it; screens may also use it directly.
//
//   auto* overlay = Mahjong::TutorialPresenter::Create();          // its own canvas, on top
//   Mahjong::TutorialManager tutorial(overlay);
//   Mahjong::TutorialManager::TutorialStep step;
//   step.eventTriggerName = "onGameplayStart";
//   step.message = "Select free tiles with identical symbols to remove them from the board!";
//   step.messagePosition = overlay->messagePosBottom->Ref();
//   step.target = {tile->Ref()};
//   step.handTarget = tile->Ref();
//   tutorial.addTutorialStep(step);
//
// Elements are engine nodes: canvas nodes (buttons, the combo ring) or world nodes seen
// through the main camera (tiles); the holes and the hand follow them every frame, so they
// stay on their targets at any window shape and camera zoom.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "services/TutorialManager.h"

namespace engine::ui {
class Text;
class Image;
}  // namespace engine::ui

namespace Mahjong {

using TutorialManager = BasicTutorialManager<engine::NodeRef>;
using TutorialStep = TutorialManager::TutorialStep;

// The message box: a bubble with the text; grows in with an elastic ease, shrinks away.
class TutorialPopup : public engine::Behaviour {
public:
    engine::ui::Text* tutorialText = nullptr;
    // An invisible touch area over the box, on only while a touch may close the overlay.
    engine::Node* hideTutButton = nullptr;
    engine::ui::Image* background = nullptr;

    // Sets the text and grows the box from 0 to 1 over 1 s (elastic out).
    void Show(const std::string& text, bool touchToClose);
    // Shrinks the box away over 0.2 s (in back), then deactivates it and runs done; runs
    // done at once when the box is not shown.
    void Hide(std::function<void()> done);
    bool IsShown() const;
    bool IsHiding() const { return hiding_; }
    // A touch on hideTutButton.
    std::function<void()> onHideButton;
    // The box took its size for a new text, or went away.
    std::function<void()> onResized;
    // Fits the bubble to the laid-out text in the first frames after a Show.
    void Update(float deltaTime) override;

private:
    void FitToText();
    int fitted_ = 0;  // frames at the box's full size since the text was set
    int frames_ = 0;
    bool hiding_ = false;
    std::function<void()> hideDone_;
};

class TutorialPresenter : public engine::Behaviour, public ITutorialPresenter<engine::NodeRef> {
public:
    using Element = engine::NodeRef;

    // Builds the overlay as the last child of parent (a screen's canvas), or, when parent
    // is null, on a canvas of its own with that sortOrder (canvases of equal order are
    // drawn, and touched, in the order they were made). It starts hidden.
    static TutorialPresenter* Create(engine::Node* parent = nullptr, int sortOrder = 500);

    // The parts.
    engine::Node* blocker = nullptr;          // full screen, catches touches outside the holes
    engine::Node* spotlightsLayer = nullptr;  // one spotlight per target
    TutorialPopup* tutorialPopup = nullptr;
    engine::Node* tutorialHand = nullptr;
    engine::Node* messagePosTop = nullptr;
    engine::Node* messagePosMid = nullptr;
    engine::Node* messagePosBottom = nullptr;
    engine::Color _blockerInvisibleColor{0, 0, 0, 0};
    engine::Color _blockerDefaultColor{0, 0, 0, 0.45f};
    bool _allowClickToClose = false;

    TutorialPresenter& Show(const std::string& message, const std::optional<Element>& position) override;
    TutorialPresenter& SetAllowClickAnywhereToClose(bool allow, bool invisible) override;
    TutorialPresenter& ShowSpotlight(const std::vector<Element>& targets, bool invisible) override;
    TutorialPresenter& ShowHand(const std::optional<Element>& target, float degrees) override;
    void HideHand() override;
    void Close() override;
    void RunAfter(float seconds, std::function<void()> call) override;
    // Places a spotlight over an element (nothing when the element has no rectangle on
    // screen).
    void FitTo(engine::Node* spotlight, engine::Node* element);
    // A touch on the blocker: logged ("BlockerClicked"); closes when allowed.
    void OnBlockerClick();
    // Hides the blocker (a touch on a free tile does this, so the board answers at once).
    void HideBlocker();

    // What the overlay shows now (screens and tests).
    bool BlockerActive() const;
    engine::Color BlockerColor() const { return blockerColor_; }
    std::size_t SpotlightCount() const;
    // The holes, in canvas units (design pixels from the screen's centre).
    std::vector<engine::Rect> SpotlightRects() const;
    bool HandShown() const;
    engine::Vec2 HandPoint() const;  // canvas units, where the finger points
    // The middle of what the hand points at, in canvas units (where a player touches).
    engine::Vec2 HandTargetPoint() const;
    // The hand's picture on screen, in canvas units (empty when hidden).
    engine::Rect HandRect() const;
    // Where the fingertip goes for a target rectangle and a hand turned by degrees: on
    // the target's edge, the hand outside it.
    static engine::Vec2 HandTipFor(const engine::Rect& target, float degrees);
    float HandRotation() const;
    bool MessageShown() const;
    std::string MessageText() const;
    engine::Vec2 MessagePoint() const;  // canvas units, the box's centre
    // The box on screen in canvas units, and the anchor it was shown at (null: the middle
    // of the screen, for a message without a place).
    engine::Rect MessageRect() const;
    engine::Node* MessageAnchor() const { return messageAnchor_.Get(); }
    // The box at its full size where it rests (its grow and shrink left out), in canvas
    // units; empty when no message shows.
    engine::Rect MessageRestRect() const;
    // A message was placed, took its size for its text, or went away: a screen keeps what
    // it shows clear of it (the level's board, of a message at the top or the bottom).
    std::function<void()> onMessagePlaced;
    // An anchor for a message beside a target (canvas units): above it, or below it and
    // clear of a hand pointing up at it. One such anchor; placing it again moves it.
    engine::Node* MessageAnchorBeside(const engine::Rect& target, bool above);
    // Whether the overlay is drawing or catching anything.
    bool Active() const;

    // An element's rectangle on screen in canvas units (canvas nodes by their rectangle,
    // collider or sprite; world nodes through the main camera); false when it has none.
    static bool ElementRect(engine::Node* element, engine::Rect& out);

    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    struct Spot {
        engine::NodeRef target;
        engine::NodeRef node;
        engine::Rect rect{};
    };
    friend class TutorialBlockerInput;
    bool InHole(engine::Vec2 canvasPoint) const;
    void SetBlockerColor(engine::Color c);
    void RebuildDim();
    void FollowTargets();
    void RefreshWantsUpdate();
    void PlaceHand();
    // The message box at its anchor (kept inside the screen), or in the middle without one;
    // then tells onMessagePlaced.
    void PlaceMessage();
    void CloseFinished();
    void FinishPendingClose();
    void BringToFront();

    std::vector<Spot> spots_;
    std::vector<engine::Rect> dimHoles_;  // the holes the dimming was cut for
    engine::Node* dim_ = nullptr;         // the dimming pieces
    engine::Color blockerColor_{0, 0, 0, 0.45f};
    engine::NodeRef handTarget_;
    engine::NodeRef messageAnchor_;
    float handRotation_ = 0;
    bool closing_ = false;
    engine::NodeRef besideAnchor_;
    bool besideHangs_ = false;     // a message beside its target hangs below it
    bool replaceMessage_ = false;
    int designListener_ = 0;  // the screen changed shape under a shown message
};

}  // namespace Mahjong
