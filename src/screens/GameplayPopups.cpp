/*
 * Connects the gameplay's popup and toast services to the screens that show them. Each opener
 * looks up the popup layer at the moment of the call and hands its callbacks on to the popup; with
 * no layer it logs an error and shows nothing, and the callbacks are not run. Install and
 * Uninstall put two objects of this unit in and out of GameHooks.
 */
#include "screens/GameplayPopups.h"

#include <memory>
#include <utility>

#include "engine/ui/Widgets.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GamePlayScene.h"
#include "gameplay/GameplayUI.h"
#include "player/PlayerManager.h"
#include "screens/BasicPopup.h"
#include "screens/LevelStartPopup.h"
#include "screens/LosePopup.h"
#include "screens/OutOfHeartPopup.h"
#include "screens/PausePopup.h"
#include "screens/ShuffleMoreTimePopup.h"
#include "screens/Toaster.h"
#include "screens/WinPopup.h"
#include "utils/Log.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

Node* GameplayPopups::PopupLayer() {
    Gameplay::GamePlay* game = Gameplay::FindGamePlay();
    if (game && game->gameplayUI && game->gameplayUI->layerPopup) return game->gameplayUI->layerPopup;
    // Any canvas of the scene: the popup goes on top of it.
    if (Node* n = Engine::Instance().GetWorld().FindByName("PopupLayer")) return n;
    return nullptr;
}

namespace {
// Callers must test the result: null means the error is already logged and there is nowhere to
// show the popup.
Node* LayerOrLog(const char* what) {
    Node* layer = GameplayPopups::PopupLayer();
    if (!layer) Log::Error(std::string("no popup layer for the ") + what);
    return layer;
}
}  // namespace

void GameplayPopups::ShowWinPopup(float score, float maxScore, std::function<void()> onNextBtnClick) {
    Node* layer = LayerOrLog("win popup");
    if (!layer) return;
    // The win as the level recorded it when it ended.
    const auto& win = PlayerManager::Instance().LastWin();
    // The record is used just when it belongs to the level being played; a record left from
    // another level gives way to the score passed in.
    if (win && win->level == PlayerManager::Instance().GetCurrentPlayingLevel())
        WinPopup::Show(layer, *win, maxScore, std::move(onNextBtnClick));
    else
        WinPopup::Show(layer, score, maxScore, std::move(onNextBtnClick));
}

void GameplayPopups::ShowLosePopup(std::function<void()> onRetry, std::function<void()> onClose) {
    if (Node* layer = LayerOrLog("lose popup")) LosePopup::Show(layer, std::move(onRetry), std::move(onClose));
}

void GameplayPopups::ShowLevelStartPopup(int level, std::function<void()> onPlayClick,
                                         std::function<void()> onCloseClick) {
    Node* layer = LayerOrLog("level start popup");
    if (!layer) return;
    // Stands in when no level data is set, so the popup gets a valid reference. Being static, it
    // outlives the call.
    static const Gameplay::Data::LevelData empty;
    const auto& data = Gameplay::GamePlay::levelData ? *Gameplay::GamePlay::levelData : empty;
    LevelStartPopup::Show(layer, data, level, std::move(onPlayClick), std::move(onCloseClick));
}

void GameplayPopups::ShowOutOfHeartPopup(std::function<void()> onBuyHeartSuccess, std::function<void()> onClose) {
    if (Node* layer = LayerOrLog("out-of-heart popup"))
        OutOfHeartPopup::Show(layer, std::move(onBuyHeartSuccess), std::move(onClose));
}

void GameplayPopups::ShowPauseMenu(std::function<void()> OnGiveUp, std::function<void()> OnResume) {
    if (Node* layer = LayerOrLog("pause popup")) PausePopup::Show(layer, std::move(OnGiveUp), std::move(OnResume));
}

void GameplayPopups::ShowItemOffer(ItemType type, int boughtTimes, std::function<bool(bool)> onUseItem,
                                   std::function<void()> onClose, bool isFree) {
    if (Node* layer = LayerOrLog("item offer"))
        ShuffleMoreTimePopup::Show(layer, type, boughtTimes, std::move(onUseItem), std::move(onClose), isFree);
}

void CloseBehindInterstitial(BasicPopup& popup, std::function<void()> next) {
    // Two things to wait for: the popup's exit and the advert's close, in either order.
    struct Join {
        // The count goes 2, 1, 0, and the second Done runs next. The exchange empties the member
        // before the call, so the function cannot run again and what it captured is released
        // afterwards.
        int waiting = 2;
        std::function<void()> next;
        void Done() {
            if (--waiting == 0 && next) std::exchange(next, nullptr)();
        }
    };
    // Both callbacks share the counter, so it lives until the later one is done, even if the popup
    // is destroyed by then.
    auto join = std::make_shared<Join>();
    join->next = std::move(next);
    popup.Close([join] { join->Done(); });
    GameHooks::Ads().ShowBanner(false);
    GameHooks::Ads().ShowInterstitialAds([join] { join->Done(); });
}

namespace {
// GameHooks is given the addresses of these two objects, so they must live as long as they are
// installed; at namespace scope they do.
GameplayPopups g_popups;

// The toaster as the gameplay's toast service; it reaches the Toaster only when a toast
// is shown, so the Toaster's node is made in the scene that needs it.
class ToasterService : public IToaster {
public:
    void ShowToast(const std::string& text) override { Toaster::Instance().ShowToast(text); }
};
ToasterService g_toasts;
}  // namespace

void InstallGameplayPopups() {
    RegisterPopupTemplates();
    GameHooks::SetPopups(&g_popups);
    GameHooks::SetToaster(&g_toasts);
}

void UninstallGameplayPopups() {
    // Takes out just its own objects: a service that someone else installed in the meantime stays.
    if (&GameHooks::Popups() == &g_popups) GameHooks::SetPopups(nullptr);
    if (&GameHooks::Toaster() == &g_toasts) GameHooks::SetToaster(nullptr);
}

}  // namespace Mahjong::Screens
