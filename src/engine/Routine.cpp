/*
 * Keeps each started coroutine in a shared state and moves it on from wait to wait. Start runs it
 * to its first co_await, whose awaiter writes the kind of wait, its deadline and the suspended
 * coroutine into that state; Tick later tests the wait and Resume continues from there. Handles
 * hold only weak references, so a state dropped from the list is gone for them too.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <cassert>

#include "engine/Tween.h"
#include "utils/Log.h"

namespace engine {

namespace {

void LogFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Mahjong::Log::Error(std::string("a step routine stopped on an error: ") + e.what());
    } catch (...) {
        Mahjong::Log::Error("a step routine stopped on an unknown error");
    }
}
}  // namespace

// Runs when a routine's body has ended. A child hands control straight to the parent that awaited
// it, without waiting for a Tick. A root has no continuation, so the no-op handle returns control
// to Resume.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.state) p.state->current = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

// A child's error surfaces in its parent at the co_await; uncaught, it climbs to the root, where
// Resume logs it.
void Routine::Awaiter::await_resume() {
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

bool WaitForTween::await_ready() const { return !tween || !tween->IsActive(); }

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->stopped && s->root.Valid() && !s->root.GetHandle().done();
}

// Only marks the state, so a routine may stop itself through its own handle: it runs on to its
// next wait and is dropped later.
void RoutineHandle::Stop() {
    if (auto s = state_.lock()) s->stopped = true;
}

Routines::Routines() = default;

Routines::~Routines() {
    StopAll();
    states_.clear();
}

RoutineHandle Routines::Start(Routine routine, Node* owner) {
    if (!routine.Valid()) return {};
    auto state = std::make_shared<detail::RoutineState>();
    state->scheduler = this;
    state->root = std::move(routine);
    state->current = state->root.GetHandle();
    // Must be set before Resume, because the awaiters reach the scheduler and the wait fields
    // through the promise.
    state->root.GetHandle().promise().state = state.get();
    if (owner) {
        state->owner = owner->Ref();
        state->hasOwner = true;
    }
    states_.push_back(state);
    Resume(*state);  // runs at once up to its first wait
    return RoutineHandle(state);
}

void Routines::Resume(detail::RoutineState& s) {
    if (s.running || s.stopped) return;
    auto root = s.root.GetHandle();
    if (!root || root.done()) return;
    // Cleared before resuming, since the next co_await writes its own wait during resume().
    s.wait = detail::WaitKind::None;
    s.condition = nullptr;
    s.tween.reset();
    s.running = true;
    s.current.resume();
    s.running = false;
    if (root.done() && root.promise().error) LogFailure(root.promise().error);
}

void Routines::Tick(double gameTime, double realTime, std::uint64_t frame) {
    game_time_ = gameTime;
    real_time_ = realTime;
    frame_ = frame;
    // Absorbs rounding in the clocks: with until at 1.0, a clock at 0.9999995 is already due.
    constexpr double kTimeEpsilon = 1e-6;
    ticking_ = true;
    const std::size_t count = states_.size();  // routines started now wait for their first wait
    for (std::size_t i = 0; i < count; ++i) {
        // A copy of the pointer, since a resumed routine may start another and make states_
        // reallocate.
        auto s = states_[i];
        if (s->stopped) continue;
        if (s->hasOwner && (!s->owner.Alive() || s->owner->IsDestroyed())) {
            s->stopped = true;
            continue;
        }
        auto root = s->root.GetHandle();
        if (!root || root.done()) continue;
        if (frame < s->frame) continue;
        bool due = false;
        switch (s->wait) {
            case detail::WaitKind::None:
            case detail::WaitKind::Frame: due = true; break;
            case detail::WaitKind::GameSeconds: due = gameTime + kTimeEpsilon >= s->until; break;
            case detail::WaitKind::RealSeconds: due = realTime + kTimeEpsilon >= s->until; break;
            case detail::WaitKind::Condition: due = !s->condition || s->condition(); break;
            case detail::WaitKind::Tween: {
                auto t = s->tween.lock();
                due = !t || !t->IsActive();
                break;
            }
        }
        if (due) Resume(*s);
    }
    ticking_ = false;
    states_.erase(std::remove_if(states_.begin(), states_.end(),
                                 [](const auto& s) {
                                     auto h = s->root.GetHandle();
                                     return !s->running && (s->stopped || !h || h.done());
                                 }),
                  states_.end());
}

void Routines::StopAll() {
    for (auto& s : states_) s->stopped = true;
    if (ticking_) return;  // a routine stopped everything: Tick drops them when it is done
    // A state whose coroutine is on the call stack must not be destroyed; it stays, marked, for
    // the next Tick to drop.
    states_.erase(std::remove_if(states_.begin(), states_.end(), [](const auto& s) { return !s->running; }),
                  states_.end());
}

void Routines::StopOwnedBy(Node* owner) {
    for (auto& s : states_)
        if (s->hasOwner && s->owner.Get() == owner) s->stopped = true;
}

bool Routines::NeedsEveryFrame() const {
    for (auto& s : states_) {
        if (s->stopped) continue;
        auto h = s->root.GetHandle();
        if (!h || h.done()) continue;
        if (s->wait == detail::WaitKind::GameSeconds || s->wait == detail::WaitKind::RealSeconds) continue;
        return true;
    }
    return false;
}

double Routines::SecondsUntilNextTimedWait(double timeScale) const {
    double best = -1;
    for (auto& s : states_) {
        if (s->stopped) continue;
        double left = -1;
        if (s->wait == detail::WaitKind::RealSeconds) left = s->until - real_time_;
        // With 3 game seconds left at time scale 2, the wait lasts 1.5 real seconds. At scale 0
        // game time stands still, so such waits are left out.
        if (s->wait == detail::WaitKind::GameSeconds && timeScale > 0) left = (s->until - game_time_) / timeScale;
        // An overdue wait counts as 0, because a negative result means that no timed wait exists.
        if (left < 0 && (s->wait == detail::WaitKind::RealSeconds ||
                         (s->wait == detail::WaitKind::GameSeconds && timeScale > 0)))
            left = 0;
        if (left >= 0 && (best < 0 || left < best)) best = left;
    }
    return best;
}

// ---- Node and behaviour routines

RoutineHandle Node::StartRoutine(Routine routine) { return Routines::Instance().Start(std::move(routine), this); }

}  // namespace engine
