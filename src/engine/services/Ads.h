#pragma once
// Adverts: a banner (a strip at the bottom of the screen), an interstitial (full screen,
// closed by the player) and rewarded videos. The game talks to AdService; the composition
// root installs an implementation (the house adverts on desktop, an advertising SDK on
// phones).
//
//   auto& ads = engine::services::AdService::Instance();
//   ads.LoadRewardedVideo(videoUnitId);
//   if (!ads.ShowRewardedVideo([] { GrantGold(50); })) ShowToast("No video ads ...");
//
// The reward runs only when the video was watched to the end, and always on the main
// thread (an SDK reports on a thread of its own; the report goes through the dispatcher).
// A video closed early grants nothing.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Node.h"
#include "utils/SingleInstance.h"

namespace engine::services {

class AdService : public Mahjong::SingleInstance<AdService, Mahjong::WhenMissing::StandIn> {
public:
    virtual ~AdService() = default;
    // Instance(): the newest service made; with no advert provider installed, the house
    // advert service.

    virtual void Initialize(std::function<void()> done) {
        if (done) done();
    }

    // Banner.
    virtual void LoadBanner(const std::string& unitId) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool BannerShown() const = 0;

    // Interstitial; the closed event comes on the main thread.
    virtual void LoadInterstitial(const std::string& unitId) = 0;
    virtual bool IsInterstitialLoaded() const = 0;
    virtual void ShowInterstitial() = 0;
    std::function<void()> onInterstitialClosed;

    // Rewarded video.
    virtual void LoadRewardedVideo(const std::string& unitId) = 0;
    virtual bool IsRewardedVideoLoaded() const = 0;
    // Shows the loaded video; reward runs on the main thread once it was watched to the end.
    // False (nothing shown, reward dropped) when none is loaded.
    bool ShowRewardedVideo(std::function<void()> reward);
    // Raised when a video was watched to the end, on whatever thread the service reports
    // (the reward above is already on its way to the main thread then).
    std::function<void()> onUserEarnedReward;
    // The video's overlay was closed (main thread), watched or not.
    std::function<void()> onRewardedVideoClosed;

protected:
    virtual void PresentRewardedVideo() = 0;
    // Implementations call these: the first from any thread.
    void ReportRewardEarned();
    void ReportRewardedVideoClosed();

private:
    std::mutex mutex_;
    std::function<void()> pending_reward_;

    friend class Mahjong::SingleInstance<AdService, Mahjong::WhenMissing::StandIn>;
    static std::unique_ptr<AdService> MakeStandIn();
};

// The desktop's adverts: the game's own house adverts drawn over the game. The
// interstitial and the video show a countdown and a close button; the video's reward is
// earned when its countdown ends (reported from a thread of its own, as an SDK does).
// With noFill every load fails, so the game's refusal paths can be tried (also the stored
// setting "HouseAdsNoFill" = 1).
class HouseAdService final : public AdService {
public:
    struct Config {
        float videoSeconds = 5;
        float interstitialSeconds = 3;
        bool noFill = false;
        int sortOrder = 1000;  // above every canvas of the game
    };
    HouseAdService();
    explicit HouseAdService(Config config);
    ~HouseAdService() override;

    Config& GetConfig() { return config_; }
    void LoadBanner(const std::string& unitId) override;
    void ShowBanner() override;
    void HideBanner() override;
    bool BannerShown() const override;
    void LoadInterstitial(const std::string& unitId) override;
    bool IsInterstitialLoaded() const override { return interstitial_loaded_; }
    void ShowInterstitial() override;
    void LoadRewardedVideo(const std::string& unitId) override;
    bool IsRewardedVideoLoaded() const override { return video_loaded_; }

    // The overlay on screen now (null when none), and its close button (tests tap it).
    Node* Overlay() const { return overlay_.Get(); }
    Node* CloseButton() const { return close_.Get(); }
    Node* BannerNode() const { return banner_.Get(); }
    // Seconds left on the overlay's countdown.
    float SecondsLeft() const;
    // Waits until a reward being reported from the advert's thread has been posted to the
    // main thread (it then runs at the next frame). Tests stepping frames faster than real
    // time call it; closing the advert does it too.
    void FinishReporting();

protected:
    void PresentRewardedVideo() override;

private:
    friend class HouseAdOverlay;
    bool NoFill() const;
    void Present(bool video);
    void CountdownDone(bool video);
    void Closed(bool video, bool watched);
    Config config_;
    bool banner_loaded_ = false, interstitial_loaded_ = false, video_loaded_ = false;
    NodeRef overlay_, close_, banner_;
    std::thread reporter_;
    bool paused_music_ = false;
};

}  // namespace engine::services
