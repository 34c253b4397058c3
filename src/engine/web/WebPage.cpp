/*
 * Links the game to its page: each write reported by FileIO asks the page to store the saves, and
 * the page calls back when that fails or the browser goes back.
 */
#include "engine/web/WebPage.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include "utils/FileIO.h"

namespace engine::web {

namespace {
// Created on first use, and empty until a listener is set, which the caller below checks.
std::function<void()>& storeFailed() {
    static std::function<void()> listener;
    return listener;
}
}  // namespace

void StoreSavesAfterEveryWrite() {
    Mahjong::FileIO::SetWriteListener([](const std::filesystem::path&) {
        // The page's store is asynchronous and folds writes made while one runs into one more.
        EM_ASM({
            if (Module["mahjongStore"]) Module["mahjongStore"]();
        });
    });
}

void TellStoreFailures(std::function<void()> listener) { storeFailed() = std::move(listener); }

}  // namespace engine::web

extern "C" EMSCRIPTEN_KEEPALIVE void mahjong_web_store_failed(void) {
    if (engine::web::storeFailed()) engine::web::storeFailed()();
}

extern "C" EMSCRIPTEN_KEEPALIVE void mahjong_web_back(void) {
    SDL_Event e{};
    // Only the key's release is sent, without a press before it.
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    e.key.keysym.sym = SDLK_AC_BACK;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);
}
