#pragma once
// The level's popups plugged into the gameplay screen: the HUD's openers (win, lose,
// level start, out of hearts, pause, item offer) show the real popups on the HUD's popup
// layer, and the toast goes to the Toaster.

#include <functional>

#include "engine/Engine.h"
#include "services/game/GameHooks.h"

namespace Mahjong::Screens {

class BasicPopup;

class GameplayPopups : public IGameplayPopups {
public:
    // The popup layer of the gameplay screen being played (the HUD's), or null.
    static engine::Node* PopupLayer();
    void ShowWinPopup(float score, float maxScore, std::function<void()> onNextBtnClick) override;
    void ShowLosePopup(std::function<void()> onRetry, std::function<void()> onClose) override;
    void ShowLevelStartPopup(int level, std::function<void()> onPlayClick, std::function<void()> onCloseClick) override;
    void ShowOutOfHeartPopup(std::function<void()> onBuyHeartSuccess, std::function<void()> onClose) override;
    void ShowPauseMenu(std::function<void()> OnGiveUp, std::function<void()> OnResume) override;
    void ShowItemOffer(ItemType type, int boughtTimes, std::function<bool(bool)> onUseItem,
                       std::function<void()> onClose, bool isFree) override;
};

// How a level's end popup is left: the banner goes, the popup closes while an
// interstitial advert shows over it, and `next` runs once both the popup's exit and the
// advert are over, so what follows (the home screen's pass-level animation, the level
// start popup of a retry) is never played behind the advert.
void CloseBehindInterstitial(BasicPopup& popup, std::function<void()> next);

// Installs the popups and the toaster as the gameplay's services (for the whole run), and
// registers the popup templates. Uninstall puts the defaults back.
void InstallGameplayPopups();
void UninstallGameplayPopups();

}  // namespace Mahjong::Screens
