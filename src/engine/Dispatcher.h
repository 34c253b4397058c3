#pragma once
// Runs calls posted from any thread on the main thread, between frames. A service whose
// work ends on a thread of its own (a finished video, a loaded scene) posts its result
// here so the game only ever sees it on the main thread.

#include <functional>
#include <mutex>
#include <vector>

#include "utils/SingleInstance.h"

namespace engine {

class Dispatcher : public Mahjong::SingleInstance<Dispatcher> {
public:
    Dispatcher();
    ~Dispatcher();
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // Thread-safe. The call runs on the main thread at the start of the next frame.
    void Post(std::function<void()> call);
    // Main thread: runs what was posted before this call (calls posted meanwhile wait).
    int RunPending();
    bool HasPending() const;
    // Called after each Post, from the posting thread, to wake a sleeping game loop.
    void SetWakeUp(std::function<void()> wake);

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::function<void()> wake_;
};

}  // namespace engine
