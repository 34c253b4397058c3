#pragma once
// The home screen's fixture: the scenes registered, a player with some levels open, the
// screens opened by name, and the popup on top of the back-key stack.

#include <string>

#include "ScreensFixture.h"
#include "board/ResourcesHelper.h"
#include "player/EconomyData.h"
#include "player/PlayerManager.h"
#include "screens/Entrance.h"
#include "screens/HomeController.h"
#include "screens/LevelChanger.h"
#include "screens/SceneFlow.h"
#include "services/BackManager.h"

namespace screenstest {

inline Mahjong::PlayerManager& Player() { return Mahjong::PlayerManager::Instance(); }

template <class T>
T* Find() {
    for (engine::Node* root : engine::Engine::Instance().GetWorld().Roots())
        if (T* t = root->GetInChildren<T>()) return t;
    return nullptr;
}

template <class T>
T* TopHandler() {
    const auto& handlers = Mahjong::BackManager::Instance().Handlers();
    return handlers.empty() ? nullptr : dynamic_cast<T*>(handlers.front());
}

class HomeTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        Mahjong::ResourcesHelper::SetDataRoot(data_);
        Mahjong::Screens::RegisterScreens(flow_);
        Mahjong::Screens::Entrance::nextScene = Mahjong::Screens::SceneId::MainMenu;
        Mahjong::Screens::Entrance::beforeLeaving = nullptr;
        Mahjong::Screens::HomeController::openLevelOnEntry = 0;
        Mahjong::Profile& p = Player().GetProfile();
        // The lessons of the levels themselves stay out of the way here.
        p.tutorialFreeHeartVideoAdsDone = true;
        p.level4WatchAdsTutorialDone = true;
    }
    void TearDown() override { ScreensTest::TearDown(); }
    // Progress with `unlocked` levels open on the map, the first-level guide seen.
    void Progress(int map, int unlocked) {
        Player().GetProfile().level1SelectTutorialDone = true;
        Player().GetProgress().SetUnlockedLevelsOfMap(map, unlocked);
        Player().SetCurrentMap(map);
    }
    // Today's daily reward already collected, so the home screen opens on its map with
    // no popup over it.
    void RewardCollectedToday() {
        Mahjong::Profile& p = Player().GetProfile();
        p.dailyRewardStartDay = Mahjong::Clock::Now().Date();
        p.claimedRewardArray.fill(false);
        p.claimedRewardArray[0] = true;
    }
    void Open(Mahjong::Screens::SceneId scene) {
        Mahjong::Screens::SceneFlow::Instance().Go(scene, Mahjong::Screens::SceneChange::CurtainSkipClose);
        ASSERT_TRUE(StepUntil([&] { return game().Scenes().ActiveScene() == SceneName(scene); }, 5));
        StepSeconds(0.5);
    }
    Mahjong::Screens::HomeController* Home() { return Find<Mahjong::Screens::HomeController>(); }
    Mahjong::Screens::SceneFlow flow_;
};

}  // namespace screenstest
