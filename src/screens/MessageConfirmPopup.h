#pragma once
// The shared question popup: a title, a message, yes and no (or one "OK").

#include <functional>
#include <string>

#include "screens/BasicPopup.h"

namespace Mahjong::Screens {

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
    // The normal and the small template.
    static void RegisterTemplates(engine::ui::Templates& templates);
};

}  // namespace Mahjong::Screens
