#include "app/GameServices.h"

#include "engine/Dispatcher.h"
#include "gameplay/GameplaySeams.h"
#include "player/PlayerManager.h"
#include "screens/SoundSettings.h"
#include "screens/Toaster.h"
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
    void ShowInterstitialAds() override { AdsManager::Instance().ShowInterstitialAds(); }
};

// The pause popup's sound and music switches, on the controller so its players follow.
class PopupSoundSettings final : public Screens::ISoundSettings {
public:
    bool IsMute() const override { return SoundController::IsMute(); }
    bool IsMuteMusic() const override { return SoundController::IsMuteMusic(); }
    void SetMuteSound(bool mute) override { SoundController::Instance().SetMuteSound(mute); }
    void SetMuteMusic(bool mute) override { SoundController::Instance().SetMuteMusic(mute); }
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
    // A save that cannot be written is told once a run; the game keeps the state in memory
    // and tries again at every save point. The toast waits for the end of the frame.
    PlayerManager::SetSaveFailedHandler([] {
        engine::Dispatcher::Instance().Post([] { Screens::Toaster::Instance().ShowToast(SAVE_FAILED_TOAST); });
    });
}

void GameServices::TellLoadProblems() {
    const std::string notice = PlayerManager::Instance().LoadNotice();
    if (!notice.empty()) Screens::Toaster::Instance().ShowToast(notice);
}

GameServices::~GameServices() {
    PlayerManager::SetSaveFailedHandler(nullptr);
    Screens::SetSoundSettings(nullptr);
    Gameplay::GameplayServices::SetSound(nullptr);
    Gameplay::GameplayServices::SetAds(nullptr);
    AdsManager::SetToast(nullptr);
    ads_.reset();
    sound_.reset();
}

}  // namespace Mahjong::App
