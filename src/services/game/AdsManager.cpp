#include "services/game/AdsManager.h"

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
    *alive_ = false;
    // The service outlives the manager; it must not call into it any more.
    engine::services::AdService& ads = Service();
    ads.onInterstitialClosed = nullptr;
    ads.onRewardedVideoClosed = nullptr;
}

engine::services::AdService& AdsManager::Service() const { return engine::services::AdService::Instance(); }

void AdsManager::Create() {
    engine::services::AdService& ads = Service();
    ads.Initialize([] {});
    const std::weak_ptr<bool> alive = alive_;
    // A closed interstitial makes room for the next one at once.
    ads.onInterstitialClosed = [this, alive] {
        if (auto a = alive.lock(); a && *a) LoadInterstitialAd();
    };
    // The video's overlay is gone, watched or not (main thread). A video closed early
    // grants nothing; either way a fresh one is asked for, so the next offer can be taken.
    ads.onRewardedVideoClosed = [this, alive] {
        auto a = alive.lock();
        if (!a || !*a) return;
        *showing_ = false;
        _onVideoAdsComplete = nullptr;
        if (!Service().IsRewardedVideoLoaded()) LoadVideoAds();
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
    if (*showing_ || !ads.IsRewardedVideoLoaded()) {
        ShowToast(kNoVideoToast);
        // Ask again, so a later offer may find a video.
        if (!*showing_) LoadVideoAds();
        return;
    }
    _onVideoAdsComplete = onComplete;
    const std::weak_ptr<bool> alive = alive_;
    const std::shared_ptr<bool> showing = showing_;
    // The service runs this on the main thread, and only for a video watched to its end.
    auto reward = [this, alive, showing, action = std::move(onComplete)] {
        *showing = false;
        if (action) action();
        if (auto a = alive.lock(); a && *a) {
            _onVideoAdsComplete = nullptr;
            LoadVideoAds();
        }
    };
    *showing_ = true;
    if (!ads.ShowRewardedVideo(std::move(reward))) {
        *showing_ = false;
        _onVideoAdsComplete = nullptr;
        ShowToast(kNoVideoToast);
    }
}

void AdsManager::ShowInterstitialAds() {
    if (isFakeAds) return;
    engine::services::AdService& ads = Service();
    if (ads.IsInterstitialLoaded()) ads.ShowInterstitial();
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
