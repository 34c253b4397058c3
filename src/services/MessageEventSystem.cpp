#include "services/MessageEventSystem.h"

#include <algorithm>

namespace Mahjong {

void MessageEventSystem::Register(IMessageEventHandler* handler) {
    if (handler != nullptr) Instance()._eventHandlers.push_back(handler);
}

void MessageEventSystem::UnRegister(IMessageEventHandler* handler) {
    auto& bus = Instance();
    const auto it = std::find(bus._eventHandlers.begin(), bus._eventHandlers.end(), handler);
    if (it == bus._eventHandlers.end()) return;
    const auto removed = static_cast<std::size_t>(it - bus._eventHandlers.begin());
    bus._eventHandlers.erase(it);
    // A running broadcast that has passed the removed position steps back one, so the
    // handler that moved into the gap is not skipped.
    for (std::size_t* position : bus.running_) {
        if (removed < *position) --*position;
    }
}

void MessageEventSystem::Broadcast(const std::string& name) {
    auto& bus = Instance();
    std::size_t next = 0;
    bus.running_.push_back(&next);
    struct Pop {
        MessageEventSystem& bus;
        std::size_t* position;
        ~Pop() { bus.running_.erase(std::find(bus.running_.begin(), bus.running_.end(), position)); }
    } pop{bus, &next};
    // The length is read again before each step: the list may change while handlers run.
    while (next < bus._eventHandlers.size()) {
        IMessageEventHandler* handler = bus._eventHandlers[next];
        ++next;
        handler->handle(name);
    }
}

std::size_t MessageEventSystem::HandlerCount() { return Instance()._eventHandlers.size(); }

}  // namespace Mahjong
