#include "services/BackManager.h"

#include <algorithm>

namespace Mahjong {

void BackManager::Register(IBackHandler* handler) { list.insert(list.begin(), handler); }

void BackManager::UnRegister(IBackHandler* handler) {
    const auto it = std::find(list.begin(), list.end(), handler);
    if (it != list.end()) list.erase(it);
}

void BackManager::processBack() {
    if (list.empty() || list.front() == nullptr) return;
    // The handler may unregister itself (a popup starts closing); it is called through a copy.
    IBackHandler* front = list.front();
    front->OnBackBtn();
}

}  // namespace Mahjong
