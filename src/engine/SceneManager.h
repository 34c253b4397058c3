#pragma once
// Scenes by name. A scene is a builder that makes the scene's nodes, with an optional
// preparation step that runs on a worker thread first (reading and decoding files).
// Loading replaces every root node that does not survive scene changes. Changes are
// applied between frames, so a scene may ask for the next one inside its own callback;
// the completion notice comes on the main thread, on the frame after the new scene was
// built (its behaviours have had Awake, their Start comes next).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <atomic>
#include <deque>
#include <thread>
#include <vector>

#include "utils/Lifeline.h"
#include "utils/SingleInstance.h"

namespace engine {

class World;
class Dispatcher;

struct SceneDefinition {
    std::function<void()> prepare;  // worker thread; optional
    std::function<void()> build;    // main thread: make the nodes
};

// The state of one load, for the caller.
class SceneLoad {
public:
    const std::string& Name() const { return name_; }
    bool IsDone() const { return done_; }
    bool Failed() const { return failed_; }
    // Runs on the main thread when the scene has loaded (at once if it already has).
    void OnCompleted(std::function<void(SceneLoad&)> fn);

private:
    friend class SceneManager;
    std::string name_;
    bool done_ = false;
    bool failed_ = false;
    std::vector<std::function<void(SceneLoad&)>> callbacks_;
};
using SceneLoadPtr = std::shared_ptr<SceneLoad>;

class SceneManager : public Mahjong::SingleInstance<SceneManager> {
public:
    SceneManager(World& world, Dispatcher& dispatcher);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void Register(std::string name, SceneDefinition def);
    void Register(std::string name, std::function<void()> build) {
        Register(std::move(name), {nullptr, std::move(build)});
    }
    bool Has(std::string_view name) const;

    // Loads the named scene in the background; requests are served in order. An unknown
    // name is logged and reported as a failed load.
    SceneLoadPtr LoadSceneAsync(std::string_view name);
    // The same, built at the end of this frame without a worker thread.
    SceneLoadPtr LoadScene(std::string_view name);

    const std::string& ActiveScene() const { return active_; }
    bool Busy() const { return !queue_.empty() || building_; }
    // How many scenes have been built so far (a new one: the count changed).
    std::uint64_t ScenesBuilt() const { return built_; }

    // Whether the named scene may be built now: a load waits (frame after frame, the
    // curtain closed) while the gate says no. The browser's pictures come after its first
    // frame: a scene waits for those it shows. No gate: every load goes ahead.
    void SetLoadGate(std::function<bool(std::string_view scene)> gate) { gate_ = std::move(gate); }

    // Called by the engine between frames.
    void ApplyPending();
    // Called with a scene's name once the scene before it is gone and before it is built
    // (the engine lets go of the pictures only the scenes before showed there).
    void SetBeforeBuild(std::function<void(const std::string&)> fn) { before_build_ = std::move(fn); }

private:
    struct Request {
        SceneLoadPtr load;
        bool async = false;
        bool prepared = false;
        bool preparing = false;
    };
    void Finish(SceneLoadPtr load);
    World& world_;
    Dispatcher& dispatcher_;
    std::map<std::string, SceneDefinition, std::less<>> scenes_;
    std::deque<std::shared_ptr<Request>> queue_;
    std::string active_;
    std::function<void(const std::string&)> before_build_;
    std::function<bool(std::string_view)> gate_;
    bool building_ = false;
    std::uint64_t built_ = 0;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::vector<Worker> workers_;
    Mahjong::Lifeline<SceneManager> self_{this};
};

}  // namespace engine
