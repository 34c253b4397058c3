#include "gameplay/GameplaySeams.h"

#include "gameplay/GamePlay.h"
#include "gameplay/GameplayUI.h"
#include "player/Constant.h"
#include "player/PlayerManager.h"
#include "utils/Log.h"

namespace Mahjong::Gameplay {

std::string_view LevelResultName(LevelResult result) {
    switch (result) {
        case LevelResult::Win: return "win";
        case LevelResult::Lose: return "lose";
        case LevelResult::Quit: return "quit";
        case LevelResult::Timeout: return "timeout";
        case LevelResult::None: break;
    }
    return "";
}

void ILevelExit::LeaveLevel(const LevelSummary& summary) {
    Log::Info("leaving level " + std::to_string(summary.level) + " with no scene flow to take the player on; the run ends");
    engine::Engine::Instance().Quit();
}

namespace {

// Until the real popups exist, the level's popups are plain panels on the HUD, so that a
// person playing can go on from the end of a level or an offer.
class StandInPopups : public IGameplayPopups {
public:
    void ShowWinPopup(float score, float maxScore, std::function<void()> onNextBtnClick) override {
        auto* ui = GameplayUI::Current();
        if (!ui) return;
        const int stars = GamePlay::CalculateStars(static_cast<int>(score), maxScore);
        ui->ShowOverlay("Level complete!",
                        "Score " + std::to_string(static_cast<int>(score)) + "\n" + std::to_string(stars) +
                            (stars == 1 ? " star" : " stars"),
                        {{"Next", std::move(onNextBtnClick)}});
    }
    void ShowLosePopup(std::function<void()> onRetry, std::function<void()> onClose) override {
        if (auto* ui = GameplayUI::Current()) {
            ui->ShowOverlay("Level failed", "Try again?", {{"Retry", std::move(onRetry)}, {"Close", std::move(onClose)}});
        }
    }
    void ShowLevelStartPopup(int level, std::function<void()> onPlayClick, std::function<void()> onCloseClick) override {
        auto* ui = GameplayUI::Current();
        if (!ui) return;
        auto play = [onPlayClick = std::move(onPlayClick)] {
            // The level start pays the attempt's heart.
            Mahjong::PlayerManager& player = Mahjong::PlayerManager::Instance();
            if (player.ConsumeHeart()) player.SavePlayerInfo();
            onPlayClick();
        };
        ui->ShowOverlay("Level " + std::to_string(level), "One heart to play",
                        {{"Play", std::move(play)}, {"Close", std::move(onCloseClick)}});
    }
    void ShowOutOfHeartPopup(std::function<void()>, std::function<void()> onClose) override {
        if (auto* ui = GameplayUI::Current()) {
            ui->ShowOverlay("No hearts left", "A heart comes back every 30 minutes.", {{"Close", std::move(onClose)}});
        }
    }
    void ShowItemOffer(ItemType type, int boughtTimes, std::function<bool(bool)> onUseItem,
                       std::function<void()> onClose, bool isFree) override {
        auto* ui = GameplayUI::Current();
        if (!ui) return;
        const char* name = type == ItemType::Shuffle ? "Shuffle" : type == ItemType::Time ? "+1 min" : "Bomb";
        const int owned = Mahjong::PlayerManager::Instance().GetCurrentItemAmount(type);
        const std::string cost = isFree ? "free"
                                 : owned > 0 ? "you have " + std::to_string(owned)
                                             : std::to_string(Mahjong::Constant::GetIngameItemPrice(type, boughtTimes)) + " gold";
        // A refused use (not enough gold) leaves the offer open.
        auto use = [this, type, boughtTimes, onUseItem, onClose, isFree] {
            if (!onUseItem(isFree)) ShowItemOffer(type, boughtTimes, onUseItem, onClose, isFree);
        };
        ui->ShowOverlay(name, std::string("Use it (") + cost + ") or give up the level?",
                        {{"Use", std::move(use)}, {"Give up", std::move(onClose)}});
    }
};

StandInPopups standInPopups;
ISoundController defaultSound;
IAdsManager defaultAds;
IToaster defaultToaster;
IGameplayPopups defaultPopups;
ISoundController* sound = &defaultSound;
IAdsManager* ads = &defaultAds;
IToaster* toaster = &defaultToaster;
IGameplayPopups* popups = &defaultPopups;
ILevelExit defaultExit;
ILevelExit* levelExit = &defaultExit;
bool standIns = true;
}  // namespace

ISoundController& GameplayServices::Sound() { return *sound; }
IAdsManager& GameplayServices::Ads() { return *ads; }
IToaster& GameplayServices::Toaster() { return *toaster; }
IGameplayPopups& GameplayServices::Popups() {
    if (popups == &defaultPopups && standIns) return standInPopups;
    return *popups;
}
ILevelExit& GameplayServices::LevelExit() { return *levelExit; }
bool GameplayServices::HasPopups() { return popups != &defaultPopups; }
bool GameplayServices::HasToaster() { return toaster != &defaultToaster; }
void GameplayServices::SetSound(ISoundController* s) { sound = s ? s : &defaultSound; }
void GameplayServices::SetAds(IAdsManager* a) { ads = a ? a : &defaultAds; }
void GameplayServices::SetToaster(IToaster* t) { toaster = t ? t : &defaultToaster; }
void GameplayServices::SetPopups(IGameplayPopups* p) { popups = p ? p : &defaultPopups; }
void GameplayServices::SetLevelExit(ILevelExit* e) { levelExit = e ? e : &defaultExit; }
void GameplayServices::UseStandInPopups(bool on) { standIns = on; }

}  // namespace Mahjong::Gameplay
