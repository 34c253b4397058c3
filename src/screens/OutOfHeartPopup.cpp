/*
 * Lets the player wait for the next heart, buy a refill with gold or earn a heart by watching a
 * video. Show opens the popup and stores two callbacks; Init subscribes the labels to the heart
 * system and the player's values and wires the buttons. A refill or a watched video passes
 * onAddHeartSuccess to Close, while the close and back buttons pass onClose. On a profile that has
 * not had the video lesson, Init also queues a tutorial step triggered by the yes answer of a
 * question popup.
 */
#include "screens/OutOfHeartPopup.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "player/Constant.h"
#include "player/PlayerManager.h"
#include "screens/BasicPopup.h"
#include "screens/MessageConfirmPopup.h"
#include "screens/PopupKit.h"
#include "screens/Toaster.h"
#include "services/GameEvents.h"
#include "services/MessageEventSystem.h"
#include "services/game/GameHooks.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {


namespace {
PlayerManager& Player() { return PlayerManager::Instance(); }
}  // namespace

OutOfHeartPopup* OutOfHeartPopup::Show(Node* parent, std::function<void()> onBuyHeartSuccess,
                                       std::function<void()> close) {
    auto* p = ShowPopup<OutOfHeartPopup>("OutOfHeartPopup", parent);
    if (!p) return nullptr;
    // The callbacks are stored only after ShowPopup has returned. The button handlers read them at
    // click time, so Init does not need them.
    p->onAddHeartSuccess = std::move(onBuyHeartSuccess);
    p->onClose = std::move(close);
    return p;
}

// Negative input counts as zero, and minutes wrap at 100 to stay two digits: 125 gives "02:05",
// but 6000 would give "00:00".
std::string OutOfHeartPopup::NextHeartText(int seconds) {
    if (seconds < 0) seconds = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", (seconds / 60) % 100, seconds % 60);
    return std::string("Next heart in\n") + buf;
}

void OutOfHeartPopup::Init() {
    Text* t = timeText;
    _disposables.push_back(Player().GetHeartSystem().RemainedSeconds.Subscribe([t](int s) {
        if (t) t->SetText(NextHeartText(s));
    }));
    Text* hearts = heartsText;
    // A heart spent or granted shows at once, with the countdown it brings, not at the
    // heart routine's next pass.
    HeartSystem& heartSystem = Player().GetHeartSystem();
    _disposables.push_back(Player().Values().Heart.Subscribe([hearts, t, &heartSystem](int h) {
        if (hearts) hearts->SetText(std::to_string(h));
        const std::int64_t left = heartSystem.GetRemainedTime().WholeSeconds();
        // The upper limit is 5999 seconds, shown as "99:59", so a longer wait cannot wrap round to
        // a small number of minutes.
        if (t) t->SetText(NextHeartText(static_cast<int>(std::clamp<std::int64_t>(left, 0, 99 * 60 + 59))));
    }));
    if (buttonText) buttonText->SetText("Refill " + std::to_string(Constant::REFILL_HEART_PRICE) + Kit::GoldTag());
    if (refillBtn) refillBtn->AddListener([this] { OnRefill(); });
    if (watchVideoBtn) watchVideoBtn->AddListener([this] { OnWatchVideo(); });
    if (closeBtn) closeBtn->AddListener([this] { OnCloseBtnClick(); });
    Profile& profile = Player().GetProfile();
    if (!profile.tutorialFreeHeartVideoAdsDone) {
        // The one-time lesson: the question, then (with the tutorial overlay) a hand on
        // the video button on "askWatchAdsYes".
        profile.tutorialFreeHeartVideoAdsDone = true;
        // The flag is saved before the question appears, so leaving during the half-second wait
        // does not bring the lesson back.
        Player().SavePlayerInfo();
        tutPresenter = TutorialPresenter::Create(GetNode());
        tutManager = std::make_unique<TutorialManager>(tutPresenter);
        TutorialStep step;
        step.eventTriggerName = GameEvents::ASK_WATCH_ADS_YES;
        step.message = "Then touch here!";
        step.messagePosition = TutPopupPosition ? TutPopupPosition->Ref() : NodeRef();
        if (watchVideoBtn) {
            step.target = {watchVideoBtn->GetNode()->Ref()};
            step.handTarget = watchVideoBtn->GetNode()->Ref();
        }
        tutManager->addTutorialStep(std::move(step));
        NodeRef self = GetNode()->Ref();
        // The popup may be gone or closing when the delay ends. The node reference is tested first
        // because IsClosing reads this object.
        After(0.5f, [this, self] {
            if (!self || IsClosing()) return;
            MessageConfirmPopup::Show(
                GetNode(), "", "Do you want to watch a video to get a heart for FREE?",
                [] { MessageEventSystem::Broadcast(GameEvents::ASK_WATCH_ADS_YES); },
                [this, self] {
                    // A no answer drops the queued step, so the hand never points at the video
                    // button.
                    if (self && tutManager) tutManager->clearTut();
                },
                true, false);
        });
    }
}

void OutOfHeartPopup::OnDestroy() {
    // The subscribed callbacks hold raw pointers to this popup's labels, so their handles are
    // released before the base class cleans up.
    _disposables.clear();
    if (tutManager) tutManager->Dispose();
    BasicPopup::OnDestroy();
}

void OutOfHeartPopup::OnRefill() {
    if (IsClosing()) return;
    const PurchaseResult bought =
        Player().Buy(GoldPrice(Constant::REFILL_HEART_PRICE), {{ItemType::RefillHeart, 1}});
    // A refused purchase shows its reason as a toast and leaves the popup open, so the player can
    // still choose the video.
    if (!bought) {
        GameHooks::Toaster().ShowToast(std::string(bought.Text()));
        return;
    }
    // The callback is copied into the lambda, so running it does not depend on this popup's
    // members still existing.
    Close([done = onAddHeartSuccess] {
        if (done) done();
    });
}

void OutOfHeartPopup::OnWatchVideo() {
    if (IsClosing()) return;
    if (tutPresenter) tutPresenter->Close();
    NodeRef self = GetNode()->Ref();
    GameHooks::Ads().ShowVideoAds([this, self] {
        if (!self || IsClosing()) return;
        // Hearts may have filled up while the video played. Then none is added, yet the popup
        // still closes and reports success.
        if (!Player().isFullHeart()) Player().AddHeart(1);
        Close([done = onAddHeartSuccess] {
            if (done) done();
        });
    });
}

void OutOfHeartPopup::OnCloseBtnClick() {
    if (IsClosing()) return;
    Close([close = onClose] {
        if (close) close();
    });
}

}  // namespace Mahjong::Screens
