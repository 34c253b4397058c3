#include "screens/BasicPopup.h"

#include <utility>

#include "engine/Tween.h"
#include "screens/GuidePopup.h"
#include "screens/MessageConfirmPopup.h"
#include "screens/PopupKit.h"
#include "utils/Log.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

Node* ShowTemplate(std::string_view name, Node* parent) {
    RegisterPopupTemplates();
    return Templates::Instance().Show(std::string(popupPath) + std::string(name), parent);
}

// ---- BasicPopup -------------------------------------------------------------------------

void BasicPopup::Start() {
    started_ = true;
    BackManager::Instance().Register(this);
    registered_ = true;
    TransitionIn();
    Init();
}

void BasicPopup::OnDestroy() {
    if (registered_) BackManager::Instance().UnRegister(this);
    registered_ = false;
}

// The delay is a tween sequence targeted at the popup's node, so killing that node's tweens
// cancels fn too.
void BasicPopup::After(float seconds, std::function<void()> fn) {
    auto seq = Sequence::Create();
    seq->AppendInterval(seconds).AppendCallback(std::move(fn));
    seq->SetTarget(GetNode());
}

void BasicPopup::TransitionIn() {
    if (PopupRect) {
        const Vec3 s = PopupRect->LocalScale();
        PopupRect->SetLocalScale({START_SCALE, START_SCALE, s.z});
        NodeRef self = GetNode()->Ref();
        // A touch during the entrance that misses the panel as it stands (aimed at a button
        // where it comes to rest) finishes the entrance and lands on the popup as it will
        // stand; a touch on the panel as it is seen goes where it is seen. A quick tap on
        // a button is never lost to the panel still growing in.
        Tween::Scale(PopupRect, Vec3{1, 1, 1}, TRANSITION_SECONDS)
            ->SetEase(Ease::OutBack)
            ->SetCompleteOnPress()
            ->OnComplete([this, self] {
                if (self) OnTransitionInComplete();
            });
        if (auto* group = PopupRect->Get<CanvasGroup>()) {
            group->SetAlpha(0);
            group->FadeTo(1, TRANSITION_SECONDS)->SetCompleteOnPress();
        }
    }
    if (PopupBackOverlay) {
        overlayAlpha_ = PopupBackOverlay->Alpha();
        Color c = PopupBackOverlay->GetColor();
        c.a = 0;
        PopupBackOverlay->SetColor(c);
        Tween::Fade(PopupBackOverlay, overlayAlpha_, TRANSITION_SECONDS);
    }
}

void BasicPopup::TransitionOut(std::function<void()> onComplete) {
    // With nothing to scale, the callback runs synchronously, so Close destroys the node before it
    // returns.
    if (!PopupRect) {
        if (onComplete) onComplete();
        return;
    }
    // A popup closed while still opening would otherwise have two scale tweens pulling it opposite
    // ways.
    Tweens::Kill(PopupRect);
    Tween::Scale(PopupRect, Vec3{0, 0, PopupRect->LocalScale().z}, TRANSITION_SECONDS)
        ->SetEase(Ease::InBack)
        ->OnComplete(std::move(onComplete));
    if (auto* group = PopupRect->Get<CanvasGroup>()) {
        group->interactable = false;
        group->FadeTo(0, TRANSITION_SECONDS);
    }
    if (PopupBackOverlay) {
        Tweens::Kill(PopupBackOverlay);
        Tween::Fade(PopupBackOverlay, 0, TRANSITION_SECONDS);
    }
}

void BasicPopup::Close(std::function<void()> onClose) {
    // A second call is ignored and its onClose is dropped.
    if (closing_) return;
    closing_ = true;
    if (registered_) BackManager::Instance().UnRegister(this);
    registered_ = false;
    NodeRef self = GetNode()->Ref();
    TransitionOut([self, onClose = std::move(onClose)] {
        // onClose runs while the node still exists; it may destroy the node itself, hence the
        // check that follows.
        if (onClose) onClose();
        if (self) self->Destroy();
    });
}

// ---- the templates -----------------------------------------------------------------------

void RegisterLevelPopupTemplates();  // LevelPopupTemplates.cpp
void RegisterDailyPopupTemplates();  // DailyPopupTemplates.cpp

void RegisterPopupTemplates() {
    Templates& t = Templates::Instance();
    // One template stands for the whole set, so ShowTemplate can call this every time and only the
    // first call registers.
    if (t.Has(std::string(popupPath) + "MessageConfirmPopup")) return;
    MessageConfirmPopup::RegisterTemplates(t);
    GuidePopup::RegisterTemplates(t);
    RegisterLevelPopupTemplates();
    RegisterDailyPopupTemplates();
}

}  // namespace Mahjong::Screens
