/*
 * Declares a popup with two outcomes, each a callback handed to Show; the back key counts as
 * close, and the heart picture may be null.
 */
#pragma once
// The lose popup: retry or close.

#include <functional>

#include "screens/BasicPopup.h"

namespace Mahjong::Screens {

class LosePopup : public BasicPopup {
public:
    engine::ui::Image* heartImg = nullptr;
    std::function<void()> onRetry, onClose;
    static LosePopup* Show(engine::Node* parent, std::function<void()> onRetry, std::function<void()> onClose);
    void Init() override;
    void OnRetryBtnClick();
    void OnCloseBtnClick();
    void OnBackBtn() override { OnCloseBtnClick(); }
};

}  // namespace Mahjong::Screens
