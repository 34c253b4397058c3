#pragma once
// The game's adverts: a banner at the bottom of the screen during levels, an interstitial
// after a level, and rewarded videos the player chooses to watch for gold, hearts or items.
// The manager prepares all three on the engine's advert service when it is made, keeps a
// video and an interstitial loaded, and runs the caller's reward only after the video
// shown for that request was watched to its end and closed, on the main thread. When no
// video is ready the player sees a toast and the reward never runs, so callers grant
// nothing up front and need no failure path of their own. An advert holds the game's
// flow: a reward (and the popup that shows it) and what follows an interstitial start
// when the player has closed the advert, never behind it.

#include <functional>
#include <memory>
#include <string>

#include "utils/Lifeline.h"
#include "utils/SingleInstance.h"

namespace engine::services {
class AdService;
}

namespace Mahjong {

class AdsManager : public SingleInstance<AdsManager> {
public:
    // The ad unit identifiers are stored settings under these keys (defaults: the house
    // adverts' units); a phone build stores its network's identifiers there.
    static constexpr const char* kBannerUnitKey = "AdsBannerUnitId";
    static constexpr const char* kVideoUnitKey = "AdsVideoUnitId";
    static constexpr const char* kInterstitialUnitKey = "AdsInterstitialUnitId";
    static constexpr const char* kNoVideoToast = "No video ads available right now. Try again later.";

    // Initialises the service on the installed advert service, subscribes to its events,
    // and loads a video, then an interstitial.
    AdsManager();
    // isFakeAds: every video request rewards at once, the service is never asked.
    explicit AdsManager(bool fakeAds);
    ~AdsManager();

    std::string bannerUnitId;
    std::string videoUnitId;
    std::string interstitialUnitId;
    bool isFakeAds = false;

    // Shows a rewarded video; onComplete runs on the main thread once it was watched to
    // the end and closed. Without a loaded video: the toast, and onComplete is dropped.
    void ShowVideoAds(std::function<void()> onComplete);
    // Shows the interstitial when one is loaded; onClosed runs when the player has closed
    // it, or at once when none is shown.
    void ShowInterstitialAds(std::function<void()> onClosed = nullptr);
    // Whether an interstitial is on screen now.
    bool InterstitialShowing() const { return interstitialShowing_; }
    void ShowBanner(bool show);
    void LoadVideoAds();
    void LoadInterstitialAd();

    // How the toast is shown (the screens' toaster, installed by the composition root);
    // without one the line goes to the log.
    static void SetToast(std::function<void(const std::string&)> toast);
    static void ShowToast(const std::string& text);

    // Whether a video is being shown for a request now (its reward not yet decided).
    bool VideoShowing() const { return *showing_; }

private:
    void Create();
    engine::services::AdService& Service() const;

    // The reward of the video shown last, until it ends (main thread only).
    std::function<void()> _onVideoAdsComplete;
    // A reward earned while its video is still on screen, run when the video closes.
    std::function<void()> earnedReward_;
    bool videoOnScreen_ = false;
    // What waits for the interstitial on screen to close.
    std::function<void()> afterInterstitial_;
    bool interstitialShowing_ = false;
    // Shared with the service's callbacks, which may outlive this object by a frame.
    std::shared_ptr<bool> showing_ = std::make_shared<bool>(false);
    // Cut when the manager goes: a callback that comes due afterwards does nothing.
    Lifeline<AdsManager> self_{this};
};

}  // namespace Mahjong
