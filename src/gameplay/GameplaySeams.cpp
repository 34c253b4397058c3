/*
 * Keeps the current implementation of each gameplay service in a pointer that starts at a default
 * object and is never null, so callers can use the getters without a check. Setters swap the
 * pointer.
 */
#include "gameplay/GameplaySeams.h"

#include "gameplay/GamePlay.h"
#include "gameplay/GameplayUI.h"
#include "player/Constant.h"
#include "player/PlayerManager.h"
#include "utils/Log.h"

namespace Mahjong::Gameplay {

// None, like a value outside the enum, ends in the empty string.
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

// Runs when no exit is installed: it logs the level and quits the engine.
void ILevelExit::LeaveLevel(const LevelSummary& summary) {
    Log::Info("leaving level " + std::to_string(summary.level) + " with no scene flow to take the player on; the run ends");
    engine::Engine::Instance().Quit();
}

namespace {

ISoundController defaultSound;
IAdsManager defaultAds;
IToaster defaultToaster;
IGameplayPopups defaultPopups;
// These start as constant addresses, set before code of other files runs, so a service installed
// during static start-up is not overwritten later.
ISoundController* sound = &defaultSound;
IAdsManager* ads = &defaultAds;
IToaster* toaster = &defaultToaster;
IGameplayPopups* popups = &defaultPopups;
ILevelExit defaultExit;
ILevelExit* levelExit = &defaultExit;
}  // namespace

ISoundController& GameplayServices::Sound() { return *sound; }
IAdsManager& GameplayServices::Ads() { return *ads; }
IToaster& GameplayServices::Toaster() { return *toaster; }
IGameplayPopups& GameplayServices::Popups() { return *popups; }
ILevelExit& GameplayServices::LevelExit() { return *levelExit; }
// Compares addresses, so an installed object counts even if it overrides nothing.
bool GameplayServices::HasPopups() { return popups != &defaultPopups; }
bool GameplayServices::HasToaster() { return toaster != &defaultToaster; }
void GameplayServices::SetSound(ISoundController* s) { sound = s ? s : &defaultSound; }
void GameplayServices::SetAds(IAdsManager* a) { ads = a ? a : &defaultAds; }
void GameplayServices::SetToaster(IToaster* t) { toaster = t ? t : &defaultToaster; }
void GameplayServices::SetPopups(IGameplayPopups* p) { popups = p ? p : &defaultPopups; }
void GameplayServices::SetLevelExit(ILevelExit* e) { levelExit = e ? e : &defaultExit; }

}  // namespace Mahjong::Gameplay
