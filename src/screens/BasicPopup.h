#pragma once
// The popup framework: every dialog of the game is a BasicPopup made from a template by
// name over the current screen, with a dimming overlay, an animated entrance and exit, and
// a place on the back-key stack while it is open. Also the shared message popups
// (MessageConfirmPopup, Toaster), the help pages (GuidePopup), the screen base
// (BaseController) and the click sound of buttons (ButtonSound).

#include <functional>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Widgets.h"
#include "gameplay/GameplaySeams.h"
#include "services/BackManager.h"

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

class MessageConfirmPopup : public BasicPopup {
public:
    engine::ui::Text* TitleText = nullptr;  // may be absent (the small template has none)
    engine::ui::Text* MessageText = nullptr;
    std::function<void()> onYes, onNo;
    bool showYesOnly = false;
    engine::ui::Button* yesBtn = nullptr;
    engine::ui::Button* noBtn = nullptr;

    static MessageConfirmPopup* Show(engine::Node* parent, const std::string& title, const std::string& message,
                                     std::function<void()> OnYes, std::function<void()> OnNo, bool smallPopup,
                                     bool showYesOnly);
    void Init() override;
    void OnYesClick();
    void OnNoClick();
    void OnBackBtn() override { OnNoClick(); }
};

// The help pages: how to play, and every kind of tile, with the game's pictures. Pages
// turn with the arrows.
class GuidePopup : public BasicPopup {
public:
    engine::ui::Button* closeBtn = nullptr;
    std::vector<engine::Node*> pages;
    engine::ui::Text* pageText = nullptr;  // "2 / 5"
    engine::ui::Button* prevBtn = nullptr;
    engine::ui::Button* nextBtn = nullptr;

    static GuidePopup* Show(engine::Node* parent, bool isLevelStart);
    void OnBackBtn() override { Close(); }
    void ShowPage(int index);
    int Page() const { return page_; }

private:
    int page_ = 0;
};

// The one-line message that goes away by itself. One instance for the whole run, on a
// canvas of its own above every screen.
class Toaster : public engine::Behaviour, public Gameplay::IToaster {
public:
    static constexpr float SHOW_SECONDS = 2.0f;  // in, stay, out
    engine::ui::Text* Text = nullptr;
    engine::anim::Animator* animator = nullptr;
    std::uint32_t ShowToastHash = 0;

    // The instance (created on first use; it survives scene changes).
    static Toaster& Instance();
    static bool HasInstance();
    void ShowToast(const std::string& text) override;
    const std::string& CurrentText() const;
    bool Showing() const;
    int ShownCount() const { return shown_; }
    void Awake() override;
    void OnDestroy() override;

private:
    int shown_ = 0;
};

// A screen's controller: on the back-key stack from its first frame until it is destroyed;
// the back key does nothing unless the screen overrides OnBackBtn.
class BaseController : public engine::Behaviour, public IBackHandler {
public:
    void Start() override;
    void OnDestroy() override;
    void OnBackBtn() override {}

private:
    bool registered_ = false;
};

// Sounds a click when the button on the same node is pressed.
class ButtonSound : public engine::Behaviour {
public:
    engine::ui::Button* button = nullptr;
    void Start() override;
};

}  // namespace Mahjong::Screens
