#pragma once
// Guided tutorials: a queue of steps, each waiting for a named event on the bus
// ("onGameplayStart", "gameplayClick:1", "onTutorialClose"). When the step at the head of
// the queue hears its event it is taken off and shown by the screen's overlay: a message
// at an anchor, spotlights over chosen elements, a pointing hand. Screens fill the queue in
// the order in which the events will come; an event that arrives before its step is queued
// is not remembered.
//
// The queue knows nothing of drawing: `Element` is how a screen names its elements (the
// game uses engine node references, see services/game/TutorialPresenter.h), and the
// overlay behind `ITutorialPresenter` places and shows them.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/MessageEventSystem.h"
#include "utils/Lifeline.h"

namespace Mahjong {

// What the step queue asks of the overlay it drives. The first four return the overlay so
// calls chain.
template <typename Element>
class ITutorialPresenter {
public:
    virtual ~ITutorialPresenter() = default;
    // The message box with the text, not closable by a touch; at the element's position,
    // or at the overlay's centre without one.
    virtual ITutorialPresenter& Show(const std::string& message, const std::optional<Element>& position) = 0;
    // Blocker colour (transparent or dimming) and whether a touch on it closes the overlay;
    // the blocker is on exactly when allow is.
    virtual ITutorialPresenter& SetAllowClickAnywhereToClose(bool allow, bool invisible) = 0;
    // Replaces the spotlights with one per element and turns the blocker on; nothing for
    // an empty list.
    virtual ITutorialPresenter& ShowSpotlight(const std::vector<Element>& targets, bool invisible) = 0;
    // Points the hand at the element, turned by the angle; nothing without an element.
    virtual ITutorialPresenter& ShowHand(const std::optional<Element>& target, float degrees) = 0;
    virtual void HideHand() = 0;
    // Hides everything; once the message box has hidden, the blocker goes off and
    // "onTutorialClose" is broadcast.
    virtual void Close() = 0;
    // Runs the call later on the main thread, after that many seconds, while the overlay
    // lives.
    virtual void RunAfter(float seconds, std::function<void()> call) = 0;
};

// One step; every field is optional.
template <typename Element>
struct BasicTutorialStep {
    std::optional<std::string> message;         // none: no message box
    std::optional<Element> messagePosition;     // none: the overlay's centre
    std::vector<Element> target;                // elements to spotlight
    std::optional<Element> handTarget;          // none: no hand
    float handRotation = 0;                     // degrees, in the screen plane
    bool allowClickToClose = false;             // with a message: a touch on the blocker closes
    std::string eventTriggerName;               // the event that shows the step
    bool invisibleBlocker = false;              // the blocker catches touches without dimming
    bool isCloseTutorial = false;               // the step closes the overlay instead
    float delayShowing = 0;                     // seconds between the event and the showing
    std::function<void()> doCallBack;           // run when the step is taken
};

template <typename Element>
class BasicTutorialManager final : public MessageEventSystem::IMessageEventHandler {
public:
    using TutorialStep = BasicTutorialStep<Element>;
    using Presenter = ITutorialPresenter<Element>;

    // Registers on the bus at once; the overlay may also be given later.
    explicit BasicTutorialManager(Presenter* presenter = nullptr) : tutPresenter(presenter) {
        MessageEventSystem::Register(this);
    }
    ~BasicTutorialManager() override { Dispose(); }
    BasicTutorialManager(const BasicTutorialManager&) = delete;
    BasicTutorialManager& operator=(const BasicTutorialManager&) = delete;

    Presenter* tutPresenter = nullptr;

    void addTutorialStep(TutorialStep step) { tutorialQueue.push_back(std::move(step)); }
    // A missing step (none) is ignored.
    void addTutorialStep(const std::optional<TutorialStep>& step) {
        if (step) tutorialQueue.push_back(*step);
    }
    bool hasTutorial() const { return !tutorialQueue.empty(); }
    std::size_t StepsWaiting() const { return tutorialQueue.size(); }
    // The trigger the head step waits for (empty when none waits).
    std::string NextTrigger() const {
        return tutorialQueue.empty() ? std::string() : tutorialQueue.front().eventTriggerName;
    }
    void clearTut() { tutorialQueue.clear(); }
    // Leaves the bus; the owner calls it when its screen goes away. A step whose showing
    // was delayed is dropped too.
    void Dispose() {
        if (registered_) MessageEventSystem::UnRegister(this);
        registered_ = false;
        self_.Cut();
    }
    bool Registered() const { return registered_; }

    void handle(const std::string& name) override {
        if (tutorialQueue.empty() || tutorialQueue.front().eventTriggerName != name) return;
        // The step leaves the queue before anything runs: its callback may add steps,
        // clear the queue, or broadcast in turn.
        TutorialStep step = std::move(tutorialQueue.front());
        tutorialQueue.pop_front();
        Presenter* presenter = tutPresenter;
        if (step.isCloseTutorial) {
            if (step.doCallBack) step.doCallBack();
            if (presenter) presenter->Close();
            return;
        }
        if (step.delayShowing > 0 && presenter) {
            const WeakRef<BasicTutorialManager> alive = self_.Ref();
            auto shared = std::make_shared<TutorialStep>(std::move(step));
            const float delay = shared->delayShowing;
            presenter->RunAfter(delay, [alive, shared, presenter] {
                if (!alive) return;
                ShowStep(*shared, presenter);
            });
            return;
        }
        ShowStep(step, presenter);
    }

private:
    static void ShowStep(const TutorialStep& step, Presenter* presenter) {
        if (step.doCallBack) step.doCallBack();
        if (!presenter) return;
        if (step.message) {
            presenter->Show(*step.message, step.messagePosition);
            presenter->SetAllowClickAnywhereToClose(step.allowClickToClose, step.invisibleBlocker);
        }
        presenter->ShowSpotlight(step.target, step.invisibleBlocker);
        presenter->ShowHand(step.handTarget, step.handRotation);
    }

    std::deque<TutorialStep> tutorialQueue;
    bool registered_ = true;
    // Cut when the manager is disposed or destroyed, so a delayed showing that comes due
    // afterwards does nothing.
    Lifeline<BasicTutorialManager> self_{this};
};

}  // namespace Mahjong
