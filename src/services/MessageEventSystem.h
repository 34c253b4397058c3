#pragma once
// The process-wide bus on which screens, the gameplay controller and the tutorial overlay
// announce that something happened, by name ("onGameplayStart", "onPage:2"). Every handler
// hears every broadcast, in registration order, and decides by the name whether it cares.
// The game's names are in services/GameEvents.h.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "utils/SingleInstance.h"

namespace Mahjong {

class MessageEventSystem : public SingleInstance<MessageEventSystem, WhenMissing::MakeOnFirstUse> {
public:
    class IMessageEventHandler {
    public:
        virtual ~IMessageEventHandler() = default;
        virtual void handle(const std::string& message) = 0;
    };

    // Appends the handler (a handler may be registered more than once); none is ignored.
    static void Register(IMessageEventHandler* handler);
    // Removes the first occurrence; nothing when absent.
    static void UnRegister(IMessageEventHandler* handler);
    // Calls every handler synchronously, in order. A handler registered during the
    // broadcast is called in it too; one removed during it is not called any more, and the
    // handlers after it are still called.
    static void Broadcast(const std::string& name);

    static std::size_t HandlerCount();

private:
    friend class SingleInstance<MessageEventSystem, WhenMissing::MakeOnFirstUse>;
    MessageEventSystem() = default;
    static std::unique_ptr<MessageEventSystem> MakeInstance() {
        return std::unique_ptr<MessageEventSystem>(new MessageEventSystem());
    }

    std::vector<IMessageEventHandler*> _eventHandlers;
    // Positions of the broadcasts running now (a handler may broadcast in turn).
    std::vector<std::size_t*> running_;
};

}  // namespace Mahjong
