/*
 * Ties back key registration to the screen's life; a subclass overriding Start must call this one
 * to register.
 */
#include "screens/BaseController.h"

using namespace engine;

namespace Mahjong::Screens {

void BaseController::Start() {
    BackManager::Instance().Register(this);
    registered_ = true;
}

void BaseController::OnDestroy() {
    if (registered_) BackManager::Instance().UnRegister(this);
    registered_ = false;
}

}  // namespace Mahjong::Screens
