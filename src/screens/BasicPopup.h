#pragma once
// The popup framework: every dialog of the game is a BasicPopup made from a template by
// name over the current screen, with a dimming overlay, an animated entrance and exit, and
// a place on the back-key stack while it is open.

#include <functional>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Widgets.h"
#include "services/BackManager.h"
#include "services/game/GameHooks.h"

namespace Mahjong::Screens {

// The popup templates' folder among the game's resources.
inline constexpr std::string_view popupPath = "Popups/";

// Registers the builders of every popup template by name ("Popups/" + name). Called once
// at start-up (and again after a test cleared the templates); later calls do nothing
// unless the templates were cleared.
void RegisterPopupTemplates();

// Builds the named template under parent; null (and a log line) when it does not exist.
engine::Node* ShowTemplate(std::string_view name, engine::Node* parent);

class BasicPopup : public engine::Behaviour, public IBackHandler {
public:
    static constexpr float TRANSITION_SECONDS = 0.3f;
    static constexpr float START_SCALE = 0.3f;

    // The panel (scaled in and out, faded when it has a CanvasGroup) and the dimming
    // overlay (faded); either may be absent.
    engine::Node* PopupRect = nullptr;
    engine::Node* PopupBackOverlay = nullptr;

    virtual void Init() {}
    virtual void OnTransitionInComplete() {}
    virtual void TransitionIn();
    virtual void TransitionOut(std::function<void()> onComplete);
    void OnBackBtn() override {}

    // Leaves the back-key stack at once; onClose runs after the exit animation, with the
    // popup still present; the popup is destroyed right after.
    void Close(std::function<void()> onClose);
    void Close() { Close(nullptr); }

    bool IsClosing() const { return closing_; }
    bool IsOpen() const { return started_ && !closing_; }

    void Start() override;
    void OnDestroy() override;

protected:
    // A call after `seconds` of game time that stops with the popup.
    void After(float seconds, std::function<void()> fn);

private:
    bool registered_ = false;
    bool started_ = false;
    bool closing_ = false;
    float overlayAlpha_ = 0;
};

// Builds the template and returns its popup behaviour of type T (null when missing).
template <class T>
T* ShowPopup(std::string_view name, engine::Node* parent) {
    engine::Node* n = ShowTemplate(name, parent);
    return n ? n->Get<T>() : nullptr;
}

}  // namespace Mahjong::Screens
