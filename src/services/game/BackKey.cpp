/*
 * Connects the engine's back key to BackManager, which is looked up at each press rather than when
 * installing.
 */
#include "services/game/BackKey.h"

#include "engine/Engine.h"
#include "services/BackManager.h"

namespace Mahjong {

void InstallBackKey() {
    engine::Engine::Instance().SetBackKeyHandler([] { BackManager::Instance().processBack(); });
}

void UninstallBackKey() {
    if (engine::Engine::HasInstance()) engine::Engine::Instance().SetBackKeyHandler(nullptr);
}

}  // namespace Mahjong
