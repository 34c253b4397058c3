#pragma once
// The pause popup: resume, give up, help, and the sound, music and auto-zoom switches.

#include <functional>

#include "screens/BasicPopup.h"

namespace Mahjong::Screens {

class PausePopup : public BasicPopup {
public:
    std::function<void()> _onGiveUpButtonPress, _onResumeButtonPress;
    engine::ui::Toggle* toggleSound = nullptr;
    engine::ui::Toggle* toggleMusic = nullptr;
    engine::ui::Toggle* toggleAutoZoom = nullptr;

    static PausePopup* Show(engine::Node* parent, std::function<void()> onGiveUpButtonPress,
                            std::function<void()> onResumeButtonPress);
    void Init() override;
    void OnResumeButtonPress();
    void OnGiveUpButtonPress();
    void OnHelpButtonPress();
    void OnBackBtn() override { OnResumeButtonPress(); }
};

}  // namespace Mahjong::Screens
