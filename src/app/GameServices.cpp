#include "app/GameServices.h"

#include "engine/Dispatcher.h"
#include "engine/Engine.h"
#include "gameplay/GameplaySeams.h"
#include "player/PlayerManager.h"
#include "player/Purchase.h"
#include "screens/GameplayPopups.h"
#include "screens/LevelChanger.h"
#include "screens/SceneFlow.h"
#include "screens/SoundSettings.h"
#include "screens/Toaster.h"
#include "services/BackManager.h"
#include "services/game/AdsManager.h"
#include "services/game/SoundController.h"

namespace Mahjong::App {

namespace {

// The gameplay screen's sounds, by the controller's shortcuts.
class GameplaySound final : public Gameplay::ISoundController {
public:
    void StopBg() override { SoundController::Instance().StopBg(); }
    void PlayIngameBgMusic() override { SoundController::PlayIngameBgMusic(); }
    void PlaySelectTile() override { SoundController::PlaySelectTile(); }
    void PlayHintSound() override { SoundController::PlayHintSound(); }
    void PlayBombEffect() override { SoundController::PlayBombEffect(); }
    void PlayBoostSound() override { SoundController::PlayBoostSound(); }
    void PlayLose() override { SoundController::PlayLose(); }
    void PlayClick() override { SoundController::PlayClick(); }
    void PlayCollideTiles(int pitch) override { SoundController::PlayCollideTiles(pitch); }
    void PlayFreeBear() override { SoundController::PlayFreeBear(); }
    void PlayCelebrate() override { SoundController::PlayCelebrate(); }
    void PlayShuffleSound() override { SoundController::PlayShuffleSound(); }
    void PlayStarMap() override { SoundController::PlayStarMap(); }
    void PlayStar() override { SoundController::PlayStar(); }
    void PlayHighlightSound() override { SoundController::PlayLightEffect(); }
};

// The gameplay screen's adverts.
class GameplayAds final : public Gameplay::IAdsManager {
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

// The pause popup's sound and music switches, on the controller so its players follow.
class PopupSoundSettings final : public Screens::ISoundSettings {
public:
    bool IsMute() const override { return SoundController::IsMute(); }
    bool IsMuteMusic() const override { return SoundController::IsMuteMusic(); }
    void SetMuteSound(bool mute) override { SoundController::Instance().SetMuteSound(mute); }
    void SetMuteMusic(bool mute) override { SoundController::Instance().SetMuteMusic(mute); }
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
    GameplaySound sound;
    GameplayAds ads;
    PopupSoundSettings soundSettings;
};

GameServices::GameServices() {
    sound_ = std::make_unique<SoundController>();
    ads_ = std::make_unique<AdsManager>();
    // The refusal toast goes where the screens show theirs.
    AdsManager::SetToast([](const std::string& text) { Gameplay::GameplayServices::Toaster().ShowToast(text); });
    seams_ = std::make_unique<Seams>();
    Gameplay::GameplayServices::SetSound(&seams_->sound);
    Gameplay::GameplayServices::SetAds(&seams_->ads);
    Screens::SetSoundSettings(&seams_->soundSettings);
    // The toaster, the message popups' templates and the level's popups, for every screen
    // from the first one on.
    Screens::InstallGameplayPopups();
    // The phone's back key goes to the newest popup or screen on the back-key stack.
    engine::Engine::Instance().SetBackKeyHandler([] { BackManager::Instance().processBack(); });
    // A save that cannot be written is told once a run; the game keeps the state in memory
    // and tries again at every save point. The toast waits for the end of the frame, and
    // gives way to a refused trade's own toast that already says the game was not saved.
    PlayerManager::SetSaveFailedHandler([] {
        engine::Dispatcher::Instance().Post([] {
            const Screens::Toaster& shown = Screens::Toaster::Instance();
            if (shown.Showing() && shown.CurrentText() == PurchaseRefusalText(PurchaseRefusal::SaveFailed)) return;
            Gameplay::GameplayServices::Toaster().ShowToast(SAVE_FAILED_TOAST);
        });
    });
    engine::Node* notice = engine::Node::Create("LoadNotice");
    notice->SurviveSceneChanges();
    notice->AddBehaviour<LoadNotice>();
}

void GameServices::TellLoadProblems() {
    const std::string notice = PlayerManager::Instance().LoadNotice();
    if (!notice.empty()) Gameplay::GameplayServices::Toaster().ShowToast(notice);
}

GameServices::~GameServices() {
    PlayerManager::SetSaveFailedHandler(nullptr);
    if (engine::Engine::HasInstance()) {
        if (engine::Node* notice = engine::Engine::Instance().GetWorld().FindByName("LoadNotice")) notice->Destroy();
    }
    Screens::UninstallGameplayPopups();
    Screens::SetSoundSettings(nullptr);
    Gameplay::GameplayServices::SetSound(nullptr);
    Gameplay::GameplayServices::SetAds(nullptr);
    AdsManager::SetToast(nullptr);
    ads_.reset();
    sound_.reset();
}

}  // namespace Mahjong::App
