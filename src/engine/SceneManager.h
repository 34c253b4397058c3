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
    void Register(std::string name, std::function<void()> build) { Register(std::move(name), {nullptr, std::move(build)}); }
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

    // Called by the engine between frames.
    void ApplyPending();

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
    bool building_ = false;
    std::uint64_t built_ = 0;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::vector<Worker> workers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
