#pragma once
// The rate popup: the store's page, or a feedback mail.

#include <string>

#include "screens/BasicPopup.h"

namespace Mahjong::Screens {

class RatePopup : public BasicPopup {
public:
    static std::string StoreLink();
    static RatePopup* Show(engine::Node* parent);
    void OnYesClick();
    void OnNoClick();
    void OnBackBtn() override { OnNoClick(); }
};

}  // namespace Mahjong::Screens
