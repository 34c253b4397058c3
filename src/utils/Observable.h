#pragma once
// A value that tells each new subscriber what it holds at once and then every change.
// Writing the value it already holds tells nobody. Counters, the combo meter and the
// heart countdown are observable so that views redraw only when something changed.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Mahjong {

// Ends a subscription when destroyed (or on Dispose). Movable, not copyable; safe to
// outlive the observable it came from.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Dispose(); }

    void Dispose() {
        if (cancel_) std::exchange(cancel_, nullptr)();
    }
    bool Active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

template <typename T>
class Observable {
public:
    using Observer = std::function<void(const T&)>;

    Observable() = default;
    explicit Observable(T initial) : value_(std::move(initial)) {}
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    const T& Value() const { return value_; }

    void SetValue(const T& v) {
        if (v == value_) return;
        value_ = v;
        // Observers may subscribe or unsubscribe while being told; tell those present now.
        const auto snapshot = state_->observers;
        for (const auto& [id, fn] : snapshot) {
            if (state_->alive(id)) fn(value_);
        }
    }

    // The observer hears the current value right away, then every change until the
    // returned subscription ends.
    [[nodiscard]] Subscription Subscribe(Observer fn) {
        const std::uint64_t id = ++state_->nextId;
        state_->observers.emplace_back(id, fn);
        fn(value_);
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) s->remove(id);
        });
    }

    std::size_t ObserverCount() const { return state_->observers.size(); }

private:
    struct State {
        std::vector<std::pair<std::uint64_t, Observer>> observers;
        std::uint64_t nextId = 0;
        bool alive(std::uint64_t id) const {
            for (const auto& o : observers) {
                if (o.first == id) return true;
            }
            return false;
        }
        void remove(std::uint64_t id) {
            for (auto it = observers.begin(); it != observers.end(); ++it) {
                if (it->first == id) {
                    observers.erase(it);
                    return;
                }
            }
        }
    };

    T value_{};
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

using ObservableInt = Observable<std::int32_t>;
using ObservableFloat = Observable<float>;

}  // namespace Mahjong
