/*
 * Queues scene loads and works them off in order when ApplyPending is called. A request passes the
 * gate, then the scene's preparation, on a worker thread or inline; after that the old scene is
 * destroyed and the new one built. Workers report back through the dispatcher, which also delivers
 * the completion that ends in Finish. A request that must wait stays at the front and holds back
 * those behind it.
 */
#include "engine/SceneManager.h"

#include <cassert>
#include <thread>

#include "engine/Dispatcher.h"
#include "engine/Guard.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "utils/Log.h"

namespace engine {

void SceneLoad::OnCompleted(std::function<void(SceneLoad&)> fn) {
    if (!fn) return;
    if (done_) fn(*this);
    else callbacks_.push_back(std::move(fn));
}

SceneManager::SceneManager(World& world, Dispatcher& dispatcher) : world_(world), dispatcher_(dispatcher) {}

SceneManager::~SceneManager() {
    // Joined first, since a worker uses the dispatcher until its body ends.
    for (auto& w : workers_)
        if (w.thread.joinable()) w.thread.join();
    self_.Cut();
}

void SceneManager::Register(std::string name, SceneDefinition def) { scenes_[std::move(name)] = std::move(def); }

bool SceneManager::Has(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

SceneLoadPtr SceneManager::LoadSceneAsync(std::string_view name) {
    auto load = std::make_shared<SceneLoad>();
    load->name_ = std::string(name);
    auto req = std::make_shared<Request>();
    req->load = load;
    req->async = true;
    queue_.push_back(req);
    return load;
}

SceneLoadPtr SceneManager::LoadScene(std::string_view name) {
    auto load = LoadSceneAsync(name);
    // The request just queued is the last one; with the flag cleared, ApplyPending runs its
    // preparation inline.
    queue_.back()->async = false;
    return load;
}

void SceneManager::Finish(SceneLoadPtr load) {
    // Set before the callbacks run, so that OnCompleted called from one of them runs its function
    // at once instead of storing it. Failed loads end here too.
    load->done_ = true;
    auto callbacks = std::move(load->callbacks_);
    load->callbacks_.clear();
    for (auto& cb : callbacks) cb(*load);
}

void SceneManager::ApplyPending() {
    // Threads whose preparation is over are joined, so a long session keeps none.
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (*it->finished) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
    while (!queue_.empty()) {
        auto req = queue_.front();
        auto it = scenes_.find(req->load->name_);
        if (it == scenes_.end()) {
            Mahjong::Log::Error("scene \"" + req->load->name_ + "\" is not registered");
            queue_.pop_front();
            req->load->failed_ = true;
            auto load = req->load;
            dispatcher_.Post([this, load, alive = self_.Ref()] {
                if (alive) Finish(load);
            });
            continue;
        }
        if (gate_ && !req->prepared && !req->preparing && !gate_(req->load->name_))
            return;  // its files are still coming
        const SceneDefinition& def = it->second;
        if (def.prepare && !req->prepared) {
            if (!req->async || !kHasThreads) {
                def.prepare();
                req->prepared = true;
            } else {
                if (req->preparing) return;  // still running on its thread
                req->preparing = true;
                std::weak_ptr<Request> weak = req;
                // Copied, so the thread needs neither the manager nor its scene table.
                auto prepare = def.prepare;
                Dispatcher* dispatcher = &dispatcher_;
                auto finished = std::make_shared<std::atomic<bool>>(false);
                std::thread worker([prepare, weak, dispatcher, finished] {
                    try {
                        prepare();
                    } catch (const std::exception& e) {
                        Mahjong::Log::Error(std::string("scene preparation failed: ") + e.what());
                    }
                    // Also reached after a caught exception, so a scene whose preparation failed
                    // that way is still built.
                    dispatcher->Post([weak] {
                        if (auto r = weak.lock()) r->prepared = true;
                    });
                    *finished = true;
                });
                workers_.push_back({std::move(worker), finished});
                return;
            }
        }
        // Taken off before the build, so a scene requested from inside it joins the end of the
        // queue and this same loop can serve it. Meanwhile building_ keeps Busy true even if the
        // queue is empty.
        queue_.pop_front();
        building_ = true;
        world_.DestroyScene();
        if (before_build_) before_build_(req->load->name_);
        // Set before the build, so build code that asks ActiveScene gets the new name;
        // before_build_ still finds the previous one there.
        active_ = req->load->name_;
        Guarded("building the scene", &active_, def.build);
        building_ = false;
        ++built_;
        auto load = req->load;
        dispatcher_.Post([this, load, alive = self_.Ref()] {
            if (alive) Finish(load);
        });
    }
}

}  // namespace engine
