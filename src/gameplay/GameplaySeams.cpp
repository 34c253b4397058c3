#include "gameplay/GameplaySeams.h"

namespace Mahjong::Gameplay {

namespace {
ISoundController defaultSound;
IAdsManager defaultAds;
IToaster defaultToaster;
IGameplayPopups defaultPopups;
ISoundController* sound = &defaultSound;
IAdsManager* ads = &defaultAds;
IToaster* toaster = &defaultToaster;
IGameplayPopups* popups = &defaultPopups;
}  // namespace

ISoundController& GameplayServices::Sound() { return *sound; }
IAdsManager& GameplayServices::Ads() { return *ads; }
IToaster& GameplayServices::Toaster() { return *toaster; }
IGameplayPopups& GameplayServices::Popups() { return *popups; }
bool GameplayServices::HasPopups() { return popups != &defaultPopups; }
bool GameplayServices::HasToaster() { return toaster != &defaultToaster; }
void GameplayServices::SetSound(ISoundController* s) { sound = s ? s : &defaultSound; }
void GameplayServices::SetAds(IAdsManager* a) { ads = a ? a : &defaultAds; }
void GameplayServices::SetToaster(IToaster* t) { toaster = t ? t : &defaultToaster; }
void GameplayServices::SetPopups(IGameplayPopups* p) { popups = p ? p : &defaultPopups; }

}  // namespace Mahjong::Gameplay
