/*
 * A locked queue hands calls from the posting threads to the one that runs them. The lock covers
 * only access to the queue and the wake function, not the running of either.
 */
#include "engine/Dispatcher.h"

#include <cassert>

#include "engine/Guard.h"
#include "utils/Log.h"

namespace engine {

Dispatcher::Dispatcher() = default;
Dispatcher::~Dispatcher() = default;

void Dispatcher::Post(std::function<void()> call) {
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(call));
        wake = wake_;
    }
    if (wake) wake();
}

int Dispatcher::RunPending() {
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue at once lets a running call Post again without deadlock.
        calls.swap(queue_);
    }
    for (auto& c : calls) {
        if (c) Guarded("a posted call", nullptr, c);
    }
    return static_cast<int>(calls.size());
}

bool Dispatcher::HasPending() const {
    std::lock_guard lock(mutex_);
    return !queue_.empty();
}

void Dispatcher::SetWakeUp(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

}  // namespace engine
