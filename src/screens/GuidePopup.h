#pragma once

#include <vector>

#include "screens/BasicPopup.h"

namespace Mahjong::Screens {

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
    // The help opened from the pause popup and the one opened from the level start popup.
    static void RegisterTemplates(engine::ui::Templates& templates);

private:
    int page_ = 0;
};

}  // namespace Mahjong::Screens
