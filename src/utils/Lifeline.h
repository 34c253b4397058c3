#pragma once
// Whether the owner of a callback is still there when the callback runs. Tweens, delayed
// calls, posted calls and a service's completion notices may come due after the node, the
// scene controller or the manager that asked for them has gone; they hold a WeakRef to it
// and do nothing once it is empty.
//
//   class Meter {
//       Mahjong::Lifeline<Meter> self_{this};  // the last member: cut before the others go
//       void Fill() { tween->OnComplete([weak = self_.Ref()] { if (auto* m = weak.Get()) m->Full(); }); }
//   };
//
// The owner's Lifeline empties every WeakRef to it when the owner is destroyed, or earlier
// when the owner says it is done (Cut: a disposed manager, a node marked for destruction).

#include <memory>

namespace Mahjong {

template <typename T>
class Lifeline;

// A reference to an owner that is empty once the owner's lifeline was cut.
template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    T* Get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Alive() const { return Get() != nullptr; }
    bool operator==(const WeakRef& o) const { return Get() == o.Get(); }

private:
    friend class Lifeline<T>;
    WeakRef(T* target, std::weak_ptr<const char> token) : target_(target), token_(std::move(token)) {}

    T* target_ = nullptr;
    std::weak_ptr<const char> token_;
};

// Held by the owner, as a member; neither copied nor moved (a copy would vouch for an
// object that is not the one its references point at).
template <typename T>
class Lifeline {
public:
    explicit Lifeline(T* owner) : owner_(owner) {}
    Lifeline(const Lifeline&) = delete;
    Lifeline& operator=(const Lifeline&) = delete;

    // A reference that empties with this lifeline; an empty one after Cut.
    WeakRef<T> Ref() const { return WeakRef<T>(token_ ? owner_ : nullptr, token_); }
    // Empties every reference at once, for good.
    void Cut() { token_.reset(); }
    bool IsCut() const { return token_ == nullptr; }

private:
    T* owner_;
    std::shared_ptr<const char> token_ = std::make_shared<const char>('\0');
};

}  // namespace Mahjong
