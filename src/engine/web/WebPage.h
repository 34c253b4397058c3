#pragma once
// The browser build's ties to its page (shell.html): the saves kept in the browser's
// storage and the browser's back gesture as the back key.

#include <functional>

namespace engine::web {

// After every file the game writes, the page copies its save folder (Emscripten's
// IndexedDB file system) to the browser's storage, so a reload or a closed tab loses
// nothing the game has saved.
void StoreSavesAfterEveryWrite();

// Called (on the page's side, between frames) when a copy to the browser's storage fails:
// a full or refused storage. The page tries again after the next write, and calls again
// when a copy fails after one went through.
void TellStoreFailures(std::function<void()> listener);

}  // namespace engine::web

extern "C" {
// Called by the page when the browser goes back (the back gesture or button): the game
// sees its back key.
void mahjong_web_back(void);
// Called by the page when its copy of the saves to the browser's storage failed.
void mahjong_web_store_failed(void);
}
