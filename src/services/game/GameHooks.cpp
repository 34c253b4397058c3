/*
 * Keeps one current pointer per hook, starting at a built-in default that the setters replace; the
 * getters dereference it unchecked, so it must never become null.
 */
#include "services/game/GameHooks.h"

#include "engine/Engine.h"
#include "utils/Log.h"

namespace Mahjong {

void ILevelExit::LeaveLevel(const Gameplay::LevelSummary&) {
    Log::Info("leaving the level with no scene flow to take the player on; the run ends");
    engine::Engine::Instance().Quit();
}

namespace {
IAdsManager defaultAds;
IToaster defaultToaster;
IGameplayPopups defaultPopups;
ILevelExit defaultExit;
// These pointers own nothing: before an installed hook is destroyed, its setter must be called
// with null or a replacement.
IAdsManager* ads = &defaultAds;
IToaster* toaster = &defaultToaster;
IGameplayPopups* popups = &defaultPopups;
ILevelExit* levelExit = &defaultExit;
}  // namespace

IAdsManager& GameHooks::Ads() { return *ads; }
IToaster& GameHooks::Toaster() { return *toaster; }
IGameplayPopups& GameHooks::Popups() { return *popups; }
ILevelExit& GameHooks::LevelExit() { return *levelExit; }
// Compares addresses, so a plain IGameplayPopups installed by a caller counts as real although it
// opens nothing.
bool GameHooks::HasPopups() { return popups != &defaultPopups; }
bool GameHooks::HasToaster() { return toaster != &defaultToaster; }
void GameHooks::SetAds(IAdsManager* a) { ads = a ? a : &defaultAds; }
void GameHooks::SetToaster(IToaster* t) { toaster = t ? t : &defaultToaster; }
void GameHooks::SetPopups(IGameplayPopups* p) { popups = p ? p : &defaultPopups; }
void GameHooks::SetLevelExit(ILevelExit* e) { levelExit = e ? e : &defaultExit; }

}  // namespace Mahjong
