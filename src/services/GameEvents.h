#pragma once
// The names the game broadcasts on its event bus (MessageEventSystem) and that tutorial
// steps wait for. A name is the whole message: where a number matters it is part of the
// name ("onPage:2"), made by the functions below.

#include <string>

namespace Mahjong::GameEvents {

// The tutorial overlay has finished closing (its message has hidden).
inline constexpr char ON_TUTORIAL_CLOSE[] = "onTutorialClose";
// The player answered yes to a tutorial's offer to watch a video.
inline constexpr char ASK_WATCH_ADS_YES[] = "askWatchAdsYes";

// Gameplay: the opening is over and the board waits for the first touch; the animation of
// the gummy bears freed in a turn, of a golden pair's match, of a bomb or a shuffle has
// finished; a star tile was used.
inline constexpr char ON_GAMEPLAY_START[] = "onGameplayStart";
inline constexpr char ON_FREE_BEAR[] = "onFreeBear";
inline constexpr char ON_MATCH_GOLD[] = "onMatchGold";
inline constexpr char ON_ITEM_BOMB_EFFECT_FINISHED[] = "onItemBombEffectFinished";
inline constexpr char ON_ITEM_SHUFFLE_EFFECT_FINISHED[] = "onItemShuffleEffectFinished";
inline constexpr char ON_ITEM_STAR_USED[] = "onItemStarUsed";
// The gameplay turn counter and tile-click counter, with their new value.
inline constexpr char GAMEPLAY_STEP[] = "gameplayStep:";
inline constexpr char GAMEPLAY_CLICK[] = "gameplayClick:";
inline std::string GameplayStep(int turns) { return GAMEPLAY_STEP + std::to_string(turns); }
inline std::string GameplayClick(int clicks) { return GAMEPLAY_CLICK + std::to_string(clicks); }

// Screens: the level start popup has finished its entrance; the home screen has finished
// its return animation, its bottom bar has slid to a page, a spin prize's popup has
// closed; the map selection has finished unlocking a map.
inline constexpr char ON_OPEN_LEVEL_START_POPUP[] = "onOpenLevelStartPopup";
inline constexpr char ON_LOAD_MAP_COMPLETE[] = "onLoadMapComplete";
inline constexpr char ON_PAGE[] = "onPage:";
inline std::string OnPage(int index) { return ON_PAGE + std::to_string(index); }
inline constexpr char ON_SPIN_CLOSE[] = "onSpinClose";
inline constexpr char ON_UNLOCK_MAP[] = "onUnlockMap";

}  // namespace Mahjong::GameEvents
