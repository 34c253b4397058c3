#pragma once
// Step routines: C++20 coroutines that wait a number of seconds of game time, the next
// frame, a condition, a tween or another routine between their steps.
//
//   engine::Routine Blink(engine::Node* n) {
//       for (int i = 0; i < 3; ++i) {
//           n->SetActive(false);
//           co_await engine::WaitSeconds(0.2);
//           n->SetActive(true);
//           co_await engine::NextFrame();
//       }
//   }
//   node->StartRoutine(Blink(node));            // stops when node is destroyed
//   engine::Routines::Instance().Start(Heart()); // lives for the whole process
//
// A started routine runs at once up to its first wait; waits are checked once per frame,
// after the behaviours' Update.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Node.h"
#include "utils/SingleInstance.h"

namespace engine {

class Tween;
class Routines;

namespace detail {
struct RoutineState;
}

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    // Awaiting a routine runs it to its end before the caller goes on.
    struct Awaiter {
        Handle child;
        bool await_ready() noexcept { return !child || child.done(); }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept;
        void await_resume();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }
    Handle GetHandle() const { return handle_; }
    bool Valid() const { return static_cast<bool>(handle_); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
enum class WaitKind { None, Frame, GameSeconds, RealSeconds, Condition, Tween };

struct RoutineState {
    Routines* scheduler = nullptr;
    Routine root;
    std::coroutine_handle<> current;
    NodeRef owner;
    bool hasOwner = false;
    bool stopped = false;
    bool running = false;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::uint64_t frame = 0;
    std::function<bool()> condition;
    std::weak_ptr<Tween> tween;
};
}  // namespace detail

// A handle on a started routine: it can be stopped and asked whether it still runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    void Stop();

private:
    std::weak_ptr<detail::RoutineState> state_;
};

// Waits: seconds of game time (scaled, stops while the game is paused), seconds of real
// time, one frame, a condition checked every frame, a tween's end.
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) noexcept;
    void await_resume() const noexcept {}
};
struct WaitRealSeconds {
    double seconds;
    explicit WaitRealSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) noexcept;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) noexcept;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition && condition(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) noexcept;
    void await_resume() const noexcept {}
};
struct WaitForTween {
    std::shared_ptr<Tween> tween;
    explicit WaitForTween(std::shared_ptr<Tween> t) : tween(std::move(t)) {}
    bool await_ready() const;
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) noexcept;
    void await_resume() const noexcept {}
};

// Runs the routines of the whole process; owned by the engine.
class Routines : public Mahjong::SingleInstance<Routines> {
public:
    Routines();
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;


    // A routine of the process (or of owner when given: it stops with that node).
    RoutineHandle Start(Routine routine, Node* owner = nullptr);
    void StopAll();
    void StopOwnedBy(Node* owner);

    // Called once per frame by the engine with the clocks of that frame.
    void Tick(double gameTime, double realTime, std::uint64_t frame);
    std::size_t Count() const { return states_.size(); }
    // True when some routine waits for the next frame, a condition or a tween, so the
    // loop must keep stepping frames.
    bool NeedsEveryFrame() const;
    // Seconds of real time until the first timed wait ends, or a negative value.
    double SecondsUntilNextTimedWait(double timeScale) const;

    double GameTime() const { return game_time_; }
    double RealTime() const { return real_time_; }
    std::uint64_t Frame() const { return frame_; }

private:
    void Resume(detail::RoutineState& s);
    std::vector<std::shared_ptr<detail::RoutineState>> states_;
    bool ticking_ = false;  // while set, stopped routines are only marked (Tick drops them)
    double game_time_ = 0, real_time_ = 0;
    std::uint64_t frame_ = 0;
};

// ---- templates

template <typename P>
std::coroutine_handle<> Routine::Awaiter::await_suspend(std::coroutine_handle<P> parent) noexcept {
    child.promise().state = parent.promise().state;
    child.promise().continuation = parent;
    if (child.promise().state) child.promise().state->current = child;
    return child;
}

template <typename P>
void WaitSeconds::await_suspend(std::coroutine_handle<P> h) noexcept {
    auto* s = h.promise().state;
    s->current = h;
    s->wait = detail::WaitKind::GameSeconds;
    s->until = s->scheduler->GameTime() + seconds;
    s->frame = s->scheduler->Frame() + 1;
}
template <typename P>
void WaitRealSeconds::await_suspend(std::coroutine_handle<P> h) noexcept {
    auto* s = h.promise().state;
    s->current = h;
    s->wait = detail::WaitKind::RealSeconds;
    s->until = s->scheduler->RealTime() + seconds;
    s->frame = s->scheduler->Frame() + 1;
}
template <typename P>
void NextFrame::await_suspend(std::coroutine_handle<P> h) noexcept {
    auto* s = h.promise().state;
    s->current = h;
    s->wait = detail::WaitKind::Frame;
    s->frame = s->scheduler->Frame() + 1;
}
template <typename P>
void WaitUntil::await_suspend(std::coroutine_handle<P> h) noexcept {
    auto* s = h.promise().state;
    s->current = h;
    s->wait = detail::WaitKind::Condition;
    s->condition = std::move(condition);
    s->frame = s->scheduler->Frame() + 1;
}
template <typename P>
void WaitForTween::await_suspend(std::coroutine_handle<P> h) noexcept {
    auto* s = h.promise().state;
    s->current = h;
    s->wait = detail::WaitKind::Tween;
    s->tween = tween;
    s->frame = s->scheduler->Frame() + 1;
}

}  // namespace engine
