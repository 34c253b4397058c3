/*
 * Connects the pause popup's switches to the sound and zoom settings and reports the player's
 * choice to whoever opened it. Show stores the two callbacks, and Init copies the current settings
 * into the switches before listening for changes. Resume and give up run their callback and then
 * close; help leaves the popup open.
 */
#include "screens/PausePopup.h"

#include "screens/AutoZoomConfig.h"
#include "screens/BasicPopup.h"
#include "screens/GuidePopup.h"
#include "services/game/SoundController.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

PausePopup* PausePopup::Show(Node* parent, std::function<void()> onGiveUp, std::function<void()> onResume) {
    auto* p = ShowPopup<PausePopup>("PausePopup", parent);
    if (!p) return nullptr;
    p->_onGiveUpButtonPress = std::move(onGiveUp);
    p->_onResumeButtonPress = std::move(onResume);
    return p;
}

void PausePopup::Init() {
    // The switches are the sound controller's, so its players follow at once.
    if (toggleSound) {
        // On means muted here, both when reading the setting and when writing it back.
        toggleSound->SetIsOn(SoundController::IsMute(), false);
        toggleSound->onValueChanged.push_back([](bool on) { SoundController::Instance().SetMuteSound(on); });
    }
    if (toggleMusic) {
        toggleMusic->SetIsOn(SoundController::IsMuteMusic(), false);
        toggleMusic->onValueChanged.push_back([](bool on) { SoundController::Instance().SetMuteMusic(on); });
    }
    if (toggleAutoZoom) {
        toggleAutoZoom->SetIsOn(AutoZoomConfig::AutoZoom(), false);
        toggleAutoZoom->onValueChanged.push_back([](bool on) { AutoZoomConfig::SetAutoZoom(on); });
    }
}

void PausePopup::OnResumeButtonPress() {
    if (IsClosing()) return;
    // The callback runs before Close, while the popup is still open; once closing has begun,
    // further presses are ignored.
    if (_onResumeButtonPress) _onResumeButtonPress();
    Close();
}

void PausePopup::OnGiveUpButtonPress() {
    if (IsClosing()) return;
    if (_onGiveUpButtonPress) _onGiveUpButtonPress();
    Close();
}

void PausePopup::OnHelpButtonPress() {
    if (IsClosing()) return;
    GuidePopup::Show(GetNode(), false);
}

}  // namespace Mahjong::Screens
