// The advert manager on the house adverts: the reward only for a video watched to its end,
// on the main thread; the toast and no reward without a video; the test switch.

#include <thread>

#include "engine/Settings.h"
#include "engine/services/Ads.h"
#include "engine_ui/UiFixture.h"
#include "services/game/AdsManager.h"

using namespace engine;
using namespace engine::services;

namespace Mahjong {
namespace {

class AdsManagerTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        house = std::make_unique<HouseAdService>(HouseAdService::Config{2, 1, false});
        AdsManager::SetToast([this](const std::string& t) { toasts.push_back(t); });
    }
    void TearDown() override {
        ads.reset();
        AdsManager::ResetInstance();
        AdsManager::SetToast(nullptr);
        house.reset();
        UiTest::TearDown();
    }
    // Frames run faster than real time: a reward the advert's thread reports while they run
    // is waited for, then delivered by one more frame, as a real frame would.
    void Watch(float seconds) {
        Frames(int(seconds * 30) + 1);
        house->FinishReporting();
        Frames(1);
    }
    void TapClose() {
        ASSERT_TRUE(house->CloseButton());
        Tap(ScreenOf(house->CloseButton()));
    }

    std::unique_ptr<HouseAdService> house;
    std::unique_ptr<AdsManager> ads;
    std::vector<std::string> toasts;
};

TEST_F(AdsManagerTest, RewardArrivesOnTheMainThreadOnlyAfterTheVideoEnds) {
    ads = std::make_unique<AdsManager>();
    EXPECT_EQ(&AdsManager::Instance(), ads.get());
    ASSERT_TRUE(house->IsRewardedVideoLoaded());  // loaded when the manager was made
    const auto mainThread = std::this_thread::get_id();
    int rewards = 0;
    bool onMain = false;
    ads->ShowVideoAds([&] {
        ++rewards;
        onMain = std::this_thread::get_id() == mainThread;
    });
    ASSERT_TRUE(house->Overlay());
    Watch(1.5f);
    EXPECT_EQ(rewards, 0);  // still playing
    Watch(1);
    // Watched to the end: the reward is posted from the advert's thread to the main one,
    // and waits there for the player to close the video, so what it shows is not hidden.
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(house->Overlay());
    // A new video was asked for at once.
    EXPECT_TRUE(house->IsRewardedVideoLoaded());
    TapClose();
    Frames(3);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(toasts.empty());
}

TEST_F(AdsManagerTest, AVideoClosedEarlyGrantsNothingAndTheNextOneStillCan) {
    ads = std::make_unique<AdsManager>();
    int rewards = 0;
    ads->ShowVideoAds([&] { ++rewards; });
    Watch(1);
    TapClose();
    Watch(3);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(house->Overlay());
    // The next offer finds a video (one is loaded after the close) and pays when watched.
    ASSERT_TRUE(house->IsRewardedVideoLoaded());
    ads->ShowVideoAds([&] { rewards += 10; });
    Watch(2.5f);
    TapClose();
    Frames(2);
    EXPECT_EQ(rewards, 10);
    EXPECT_TRUE(toasts.empty());
}

TEST_F(AdsManagerTest, NoFillShowsTheToastEveryTimeAndNeverRewards) {
    Settings::Instance().SetInt("HouseAdsNoFill", 1);
    ads = std::make_unique<AdsManager>();
    int rewards = 0;
    ads->ShowVideoAds([&] { ++rewards; });
    ads->ShowVideoAds([&] { ++rewards; });
    Watch(5);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(house->Overlay());
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_EQ(toasts[0], "No video ads available right now. Try again later.");
    EXPECT_EQ(toasts[1], toasts[0]);
    // The fill comes back: the next request loads again, so a later offer works.
    Settings::Instance().SetInt("HouseAdsNoFill", 0);
    ads->ShowVideoAds([&] { ++rewards; });
    EXPECT_EQ(toasts.size(), 3u);
    ads->ShowVideoAds([&] { ++rewards; });
    Watch(2.5f);
    TapClose();
    Frames(2);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsManagerTest, ASecondRequestWhileAVideoPlaysIsRefused) {
    ads = std::make_unique<AdsManager>();
    int first = 0, second = 0;
    ads->ShowVideoAds([&] { ++first; });
    ads->ShowVideoAds([&] { ++second; });
    EXPECT_EQ(toasts.size(), 1u);
    Watch(2.5f);
    // Watched, not yet closed: a request now is refused too.
    ads->ShowVideoAds([&] { ++second; });
    EXPECT_EQ(toasts.size(), 2u);
    TapClose();
    Frames(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(AdsManagerTest, FakeAdsRewardAtOnceAndNeverAskTheService) {
    ads = std::make_unique<AdsManager>(true);
    EXPECT_TRUE(ads->isFakeAds);
    int rewards = 0;
    ads->ShowVideoAds([&] { ++rewards; });
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(house->Overlay());
    ads->ShowBanner(true);
    int after = 0;
    ads->ShowInterstitialAds([&] { ++after; });
    EXPECT_EQ(after, 1);  // nothing to wait for
    EXPECT_FALSE(house->Overlay());
    EXPECT_FALSE(house->BannerShown());
}

// What follows an interstitial (the home screen after a won level) starts when the player
// closes it, never behind it; with nothing to show it starts at once.
TEST_F(AdsManagerTest, WhatFollowsAnInterstitialWaitsForThePlayerToCloseIt) {
    ads = std::make_unique<AdsManager>();
    int after = 0;
    ads->ShowInterstitialAds([&] { ++after; });
    ASSERT_TRUE(house->Overlay());
    EXPECT_TRUE(ads->InterstitialShowing());
    Watch(3);
    EXPECT_EQ(after, 0) << "the countdown is over, but the advert is still on screen";
    TapClose();
    Frames(1);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(ads->InterstitialShowing());
    Frames(2);
    EXPECT_EQ(after, 1);

    // Another advert on screen: nothing is shown and nothing waits for a close.
    ASSERT_TRUE(house->IsInterstitialLoaded());
    ads->ShowVideoAds(nullptr);
    ASSERT_TRUE(house->Overlay());
    ads->ShowInterstitialAds([&] { ++after; });
    EXPECT_EQ(after, 2);
    EXPECT_FALSE(ads->InterstitialShowing());
    Watch(2.5f);
    TapClose();
    Frames(1);

    // None loaded: at once.
    Settings::Instance().SetInt("HouseAdsNoFill", 1);
    ads->LoadInterstitialAd();
    ads->ShowInterstitialAds([&] { ++after; });
    EXPECT_EQ(after, 3);
    EXPECT_FALSE(house->Overlay());
}

TEST_F(AdsManagerTest, BannerAndInterstitialUseTheStoredUnitsAndReload) {
    Settings::Instance().SetString(AdsManager::kBannerUnitKey, "banner-unit-7");
    ads = std::make_unique<AdsManager>();
    EXPECT_EQ(ads->bannerUnitId, "banner-unit-7");
    EXPECT_EQ(ads->videoUnitId, "house-rewarded-video");
    ads->ShowBanner(true);
    EXPECT_TRUE(house->BannerShown());
    ads->ShowBanner(false);
    Frames(1);
    EXPECT_FALSE(house->BannerShown());
    ASSERT_TRUE(house->IsInterstitialLoaded());
    ads->ShowInterstitialAds();
    EXPECT_FALSE(house->IsInterstitialLoaded());
    Watch(1.2f);
    TapClose();
    Frames(1);
    EXPECT_TRUE(house->IsInterstitialLoaded());  // the next one, asked for on close
    // Nothing loaded: nothing shown, play goes on.
    Settings::Instance().SetInt("HouseAdsNoFill", 1);
    ads->LoadInterstitialAd();
    ads->ShowInterstitialAds();
    EXPECT_FALSE(house->Overlay());
}

}  // namespace
}  // namespace Mahjong
