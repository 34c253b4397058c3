#include "app/GameServices.h"

#include "engine/Dispatcher.h"
#include "engine/Engine.h"
#include "player/PlayerManager.h"
#include "player/Purchase.h"
#include "screens/GameplayPopups.h"
#include "screens/LevelChanger.h"
#include "screens/SceneFlow.h"
#include "screens/Toaster.h"
#include "services/BackManager.h"
#include "services/game/AdsManager.h"
#include "services/game/BackKey.h"
#include "services/game/GameHooks.h"
#include "services/game/SoundController.h"

namespace Mahjong::App {

namespace {

// The gameplay screen's adverts.
class GameplayAds final : public IAdsManager {
public:
    // The level's banner would sit over the item buttons of the bottom bar: levels show
    // none (hiding is still passed on).
    void ShowBanner(bool show) override {
        if (!show) AdsManager::Instance().ShowBanner(false);
    }
    void ShowVideoAds(std::function<void()> onComplete) override {
        AdsManager::Instance().ShowVideoAds(std::move(onComplete));
    }
    void ShowInterstitialAds(std::function<void()> onClosed) override {
        AdsManager::Instance().ShowInterstitialAds(std::move(onClosed));
    }
};

// What loading the save files found, told once the first screen is up: the start scene
// and a change under way show nothing the player would read.
class LoadNotice final : public engine::Behaviour {
public:
    void Update(float) override {
        const engine::SceneManager& scenes = engine::Engine::Instance().Scenes();
        if (scenes.Busy() || scenes.ActiveScene() == Screens::SceneName(Screens::SceneId::Entrance)) return;
        if (Screens::LevelChanger::HasInstance() && Screens::LevelChanger::Instance().Busy()) return;
        GameServices::TellLoadProblems();
        GetNode()->Destroy();
    }
};

}  // namespace

struct GameServices::Seams {
    GameplayAds ads;
};

GameServices::GameServices() {
    sound_ = std::make_unique<SoundController>();
    ads_ = std::make_unique<AdsManager>();
    // The refusal toast goes where the screens show theirs.
    AdsManager::SetToast([](const std::string& text) { GameHooks::Toaster().ShowToast(text); });
    seams_ = std::make_unique<Seams>();
    GameHooks::SetAds(&seams_->ads);
    // The toaster, the message popups' templates and the level's popups, for every screen
    // from the first one on.
    Screens::InstallGameplayPopups();
    // The phone's back key goes to the newest popup or screen on the back-key stack.
    InstallBackKey();
    // A save that cannot be written is told once a run; the game keeps the state in memory
    // and tries again at every save point. The toast waits for the end of the frame, and
    // gives way to a refused trade's own toast that already says the game was not saved.
    PlayerManager::SetSaveFailedHandler([] {
        engine::Dispatcher::Instance().Post([] {
            const Screens::Toaster& shown = Screens::Toaster::Instance();
            if (shown.Showing() && shown.CurrentText() == PurchaseRefusalText(PurchaseRefusal::SaveFailed)) return;
            GameHooks::Toaster().ShowToast(SAVE_FAILED_TOAST);
        });
    });
    engine::Node* notice = engine::Node::Create("LoadNotice");
    notice->SurviveSceneChanges();
    notice->AddBehaviour<LoadNotice>();
}

void GameServices::TellLoadProblems() {
    const std::string notice = PlayerManager::Instance().LoadNotice();
    if (!notice.empty()) GameHooks::Toaster().ShowToast(notice);
}

GameServices::~GameServices() {
    UninstallBackKey();
    PlayerManager::SetSaveFailedHandler(nullptr);
    if (engine::Engine::HasInstance()) {
        if (engine::Node* notice = engine::Engine::Instance().GetWorld().FindByName("LoadNotice")) notice->Destroy();
    }
    Screens::UninstallGameplayPopups();
    GameHooks::SetAds(nullptr);
    AdsManager::SetToast(nullptr);
    ads_.reset();
    sound_.reset();
}

}  // namespace Mahjong::App
