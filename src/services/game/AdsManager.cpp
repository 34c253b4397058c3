#include "services/game/AdsManager.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/Settings.h"
#include "engine/services/Ads.h"
#include "utils/Log.h"

namespace Mahjong {

namespace {

std::function<void(const std::string&)>& Toast() {
    static std::function<void(const std::string&)> toast;
    return toast;
}

std::string Setting(const char* key, const char* fallback) {
    if (!engine::Engine::HasInstance()) return fallback;
    const std::string value = engine::Settings::Instance().GetString(key, fallback);
    return value.empty() ? std::string(fallback) : value;
}

}  // namespace

void AdsManager::SetToast(std::function<void(const std::string&)> toast) { Toast() = std::move(toast); }

void AdsManager::ShowToast(const std::string& text) {
    if (Toast()) {
        Toast()(text);
    } else {
        Log::Info("toast: " + text);
    }
}

AdsManager::AdsManager() : AdsManager(false) {}

AdsManager::AdsManager(bool fakeAds) : isFakeAds(fakeAds) {
    bannerUnitId = Setting(kBannerUnitKey, "house-banner");
    videoUnitId = Setting(kVideoUnitKey, "house-rewarded-video");
    interstitialUnitId = Setting(kInterstitialUnitKey, "house-interstitial");
    Create();
}

AdsManager::~AdsManager() {
    self_.Cut();
    // The service outlives the manager; it must not call into it any more.
    engine::services::AdService& ads = Service();
    ads.onInterstitialClosed = nullptr;
    ads.onRewardedVideoClosed = nullptr;
}

engine::services::AdService& AdsManager::Service() const { return engine::services::AdService::Instance(); }

void AdsManager::Create() {
    engine::services::AdService& ads = Service();
    ads.Initialize([] {});
    const WeakRef<AdsManager> alive = self_.Ref();
    // A closed interstitial makes room for the next one at once, and lets the game go on.
    ads.onInterstitialClosed = [this, alive] {
        if (!alive) return;
        interstitialShowing_ = false;
        LoadInterstitialAd();
        if (auto next = std::exchange(afterInterstitial_, nullptr)) next();
    };
    // The video's overlay is gone, watched or not (main thread). A video closed early
    // grants nothing; either way a fresh one is asked for, so the next offer can be taken.
    // A reward earned while the video was on screen is granted now, in front of the player.
    ads.onRewardedVideoClosed = [this, alive] {
        if (!alive) return;
        *showing_ = false;
        videoOnScreen_ = false;
        _onVideoAdsComplete = nullptr;
        if (!Service().IsRewardedVideoLoaded()) LoadVideoAds();
        if (auto earned = std::exchange(earnedReward_, nullptr)) earned();
    };
    LoadVideoAds();
    LoadInterstitialAd();
}

void AdsManager::ShowVideoAds(std::function<void()> onComplete) {
    if (isFakeAds) {
        if (onComplete) onComplete();
        return;
    }
    engine::services::AdService& ads = Service();
    if (*showing_ || videoOnScreen_ || !ads.IsRewardedVideoLoaded()) {
        ShowToast(kNoVideoToast);
        // Ask again, so a later offer may find a video.
        if (!*showing_ && !videoOnScreen_) LoadVideoAds();
        return;
    }
    _onVideoAdsComplete = onComplete;
    const WeakRef<AdsManager> alive = self_.Ref();
    const std::shared_ptr<bool> showing = showing_;
    // The service runs this on the main thread, and only for a video watched to its end;
    // the video may still be on screen (its close button not pressed yet).
    auto reward = [this, alive, showing, action = std::move(onComplete)]() mutable {
        *showing = false;
        if (alive) {
            _onVideoAdsComplete = nullptr;
            LoadVideoAds();
            if (videoOnScreen_) {
                earnedReward_ = std::move(action);
                return;
            }
        }
        if (action) action();
    };
    *showing_ = true;
    videoOnScreen_ = true;
    if (!ads.ShowRewardedVideo(std::move(reward))) {
        *showing_ = false;
        videoOnScreen_ = false;
        _onVideoAdsComplete = nullptr;
        ShowToast(kNoVideoToast);
    }
}

void AdsManager::ShowInterstitialAds(std::function<void()> onClosed) {
    engine::services::AdService& ads = Service();
    if (isFakeAds || interstitialShowing_ || !ads.IsInterstitialLoaded()) {
        if (onClosed) onClosed();
        return;
    }
    afterInterstitial_ = std::move(onClosed);
    interstitialShowing_ = true;
    ads.ShowInterstitial();
    // A service that showed nothing (another advert on screen) still has it loaded: the
    // game goes on at once rather than wait for a close that never comes.
    if (ads.IsInterstitialLoaded()) {
        interstitialShowing_ = false;
        if (auto next = std::exchange(afterInterstitial_, nullptr)) next();
    }
}

void AdsManager::ShowBanner(bool show) {
    engine::services::AdService& ads = Service();
    if (show) {
        if (isFakeAds) return;
        ads.LoadBanner(bannerUnitId);
        ads.ShowBanner();
    } else {
        ads.HideBanner();
    }
}

void AdsManager::LoadVideoAds() {
    if (!isFakeAds) Service().LoadRewardedVideo(videoUnitId);
}

void AdsManager::LoadInterstitialAd() {
    if (!isFakeAds) Service().LoadInterstitial(interstitialUnitId);
}

}  // namespace Mahjong
