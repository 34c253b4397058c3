#pragma once
// The hooks by which the gameplay screen and the other screens reach what lives in the
// layers above them: adverts as a level shows them, the toast, the popups of a level and
// the way out of a level. Each is a small interface with a do-nothing default; the start
// path installs the real ones with Set...(). Sound is not among them: everyone plays it
// through the sound controller.

#include <functional>
#include <string>

#include "utils/ItemType.h"

namespace Mahjong::Gameplay {
struct LevelSummary;
}

namespace Mahjong {

class IAdsManager {
public:
    virtual ~IAdsManager() = default;
    virtual void ShowBanner(bool /*show*/) {}
    // Calls onComplete when the player watched a rewarded video to its end.
    virtual void ShowVideoAds(std::function<void()> /*onComplete*/) {}
    // Shows an interstitial advert when one is loaded; onClosed runs once the player has
    // closed it (at once when none is shown), so what follows the advert is not hidden
    // behind it.
    virtual void ShowInterstitialAds(std::function<void()> onClosed) {
        if (onClosed) onClosed();
    }
};

class IToaster {
public:
    virtual ~IToaster() = default;
    virtual void ShowToast(const std::string& /*text*/) {}
};

// The popups the gameplay screen opens. The defaults open nothing; the screen's state
// tells what is pending (GamePlay::PendingPopup).
class IGameplayPopups {
public:
    virtual ~IGameplayPopups() = default;
    virtual void ShowWinPopup(float /*score*/, float /*maxScore*/, std::function<void()> /*onNextBtnClick*/) {}
    virtual void ShowLosePopup(std::function<void()> /*onRetry*/, std::function<void()> /*onClose*/) {}
    virtual void ShowLevelStartPopup(int /*level*/, std::function<void()> /*onPlayClick*/,
                                     std::function<void()> /*onCloseClick*/) {}
    virtual void ShowOutOfHeartPopup(std::function<void()> /*onBuyHeartSuccess*/, std::function<void()> /*onClose*/) {}
    // The pause popup takes the give-up action first and the resume action second.
    virtual void ShowPauseMenu(std::function<void()> /*OnGiveUp*/, std::function<void()> /*OnResume*/) {}
    // The item offer after "Time's up!" or "No more moves!": onUseItem(isFree) answers
    // whether the item was used (the popup closes only then); onClose loses the level.
    virtual void ShowItemOffer(ItemType /*type*/, int /*boughtTimes*/, std::function<bool(bool)> /*onUseItem*/,
                               std::function<void()> /*onClose*/, bool /*isFree*/) {}
};

// Where the player goes from a level they leave: the scene flow takes the level's summary
// and changes the scene. With none installed there is nowhere to go and the run ends.
class ILevelExit {
public:
    virtual ~ILevelExit() = default;
    virtual void LeaveLevel(const Gameplay::LevelSummary& summary);
};

// The installed hooks (never null: the defaults above when none is set).
struct GameHooks {
    static IAdsManager& Ads();
    static IToaster& Toaster();
    static IGameplayPopups& Popups();
    static ILevelExit& LevelExit();
    // Whether a real one is installed (not the default).
    static bool HasPopups();
    static bool HasToaster();
    // Null puts the default back. The caller keeps the object alive while installed.
    static void SetAds(IAdsManager* ads);
    static void SetToaster(IToaster* toaster);
    static void SetPopups(IGameplayPopups* popups);
    static void SetLevelExit(ILevelExit* exit);
};

}  // namespace Mahjong
