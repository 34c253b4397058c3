/*
 * Plays timed value changes on nodes and plain numbers, alone or arranged on a sequence's
 * timeline. The factories build a tween and add it to the TweenManager, whose Update calls Advance
 * each frame; Advance adds up time and passes it to Goto, which turns it into an eased position
 * and applies it. Placing a tween in a sequence marks it nested: the manager then drops it and the
 * sequence's own Goto drives it. Kills and completions set flags that the next Update uses to
 * clear the list.
 */
#include "engine/Tween.h"

#include "engine/Guard.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {
// Slack in seconds for comparing times, so that rounding in summed frame times does not put off a
// start or an end by a frame.
constexpr float kEpsilon = 1e-5f;

// The value tween of one property: the start is read when the tween starts.
template <typename T>
class ValueTween final : public Tween {
public:
    // This form reads its start value through get in Begin; the other is given the start and
    // leaves get_ empty, which is why Begin tests fixed_from_.
    ValueTween(float duration, std::function<T()> get, std::function<void(const T&)> set, T to)
        : Tween(duration), get_(std::move(get)), set_(std::move(set)), to_(to) {}
    ValueTween(float duration, T from, std::function<void(const T&)> set, T to)
        : Tween(duration), set_(std::move(set)), from_(from), to_(to), fixed_from_(true) {}

private:
    // Reading this late lets a tween set off from where the one before it in a sequence left the
    // value, not from where it was when the tween was made.
    void Begin() override {
        if (!fixed_from_ && !TargetGone()) from_ = get_();
    }
    // A tween inside a sequence is not stopped when its node goes: it writes nothing more, but its
    // time runs on and its callbacks still fire.
    void Apply(float eased) override {
        if (TargetGone()) return;
        set_(Lerp(from_, to_, eased));
    }
    std::function<T()> get_;
    std::function<void(const T&)> set_;
    T from_{};
    T to_;
    bool fixed_from_ = false;
};

// The lambdas hold a NodeRef, not the raw pointer, so a node destroyed midway is not touched. With
// a null node the tween has no target and writes nothing, yet still runs its time and fires its
// callbacks. The tween is already in the manager when it is returned.
template <typename T>
TweenPtr MakeNodeTween(Node* n, float duration, std::function<T(Node*)> get, std::function<void(Node*, const T&)> set,
                       T to) {
    NodeRef ref = n ? n->Ref() : NodeRef();
    auto t = std::make_shared<ValueTween<T>>(
        duration, [ref, get] { return ref ? get(ref.Get()) : T{}; },
        [ref, set](const T& v) {
            if (ref) set(ref.Get(), v);
        },
        to);
    t->SetTarget(n);
    TweenManager::Instance().Add(t);
    return t;
}

// One coordinate of a node's world or local position, the others left as they are.
TweenPtr WorldAxisTween(Node* n, float Vec3::*axis, float to, float d) {
    // The whole position is read afresh at each step and one coordinate replaced, so MoveX and
    // MoveY can run on the same node together without undoing each other.
    return MakeNodeTween<float>(
        n, d, [axis](Node* x) { return x->WorldPosition().*axis; },
        [axis](Node* x, const float& v) {
            Vec3 p = x->WorldPosition();
            p.*axis = v;
            x->SetWorldPosition(p);
        },
        to);
}

TweenPtr LocalAxisTween(Node* n, float Vec3::*axis, float to, float d) {
    return MakeNodeTween<float>(
        n, d, [axis](Node* x) { return x->LocalPosition().*axis; },
        [axis](Node* x, const float& v) {
            Vec3 p = x->LocalPosition();
            p.*axis = v;
            x->SetLocalPosition(p);
        },
        to);
}

// With a duration of 0 it finishes at its first Goto, so the function runs as its completion. It
// is not added to the manager; a sequence drives it.
class CallbackTween final : public Tween {
public:
    explicit CallbackTween(std::function<void()> fn) : Tween(0) { on_complete_ = std::move(fn); }
};

}  // namespace

// ---- Tween

Tween::Tween(float duration) : duration_(std::max(0.f, duration)) {}
Tween::~Tween() = default;

// Like the other setters it returns shared_from_this, so the tween must already be owned by a
// shared_ptr.
TweenPtr Tween::SetEase(Ease ease, float overshoot) {
    ease_ = ease;
    overshoot_ = overshoot;
    return shared_from_this();
}
// Set delay and loops before placing the tween in a sequence: Place reads the total duration once
// to work out where the next item goes.
TweenPtr Tween::SetDelay(float seconds) {
    delay_ = std::max(0.f, seconds);
    return shared_from_this();
}
// 0 is taken as 1, and a negative number means endless.
TweenPtr Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops == 0 ? 1 : loops;
    loop_type_ = type;
    return shared_from_this();
}
// has_target_ tells a tween that had no node from one whose node was destroyed; just the second
// counts as gone. Changing the target changes what Kill finds, not which node a factory's tween
// writes to.
TweenPtr Tween::SetTarget(Node* target) {
    target_ = target ? target->Ref() : NodeRef();
    has_target_ = target != nullptr;
    return shared_from_this();
}
// Read by the manager alone, so a tween inside a sequence follows the clock of the outermost
// sequence.
TweenPtr Tween::SetUnscaled(bool unscaled) {
    unscaled_ = unscaled;
    return shared_from_this();
}
TweenPtr Tween::SetCompleteOnPress(bool complete) {
    complete_on_press_ = complete;
    return shared_from_this();
}
TweenPtr Tween::OnStart(std::function<void()> fn) {
    on_start_ = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnUpdate(std::function<void()> fn) {
    on_update_ = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnComplete(std::function<void()> fn) {
    on_complete_ = std::move(fn);
    return shared_from_this();
}

// For example, a delay of 0.2, a duration of 0.5 and 3 loops give 1.7.
float Tween::TotalDuration() const {
    if (loops_ < 0) return kInfinity;
    return delay_ + duration_ * static_cast<float>(loops_);
}

// Complete has to come before killed_ is set, since it does nothing on an inactive tween. After
// Kill(true) the tween reads as both complete and killed.
void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (complete) Complete();
    killed_ = true;
}

// Works on a paused tween too. A finite tween goes through Goto, so OnStart and OnUpdate fire as
// well; an endless one has no last moment to go to and fires just OnComplete.
void Tween::Complete() {
    if (!IsActive()) return;
    auto keep = shared_from_this();  // a callback may drop the last owner
    const float total = TotalDuration();
    if (std::isinf(total)) {
        // An endless loop completes at its end value.
        if (!started_) {
            started_ = true;
            Begin();
        }
        Apply(Evaluate(ease_, 1, overshoot_));
        FireComplete();
        return;
    }
    Goto(total);
}

// The flag is set before the callback runs, so a callback that kills or completes this same tween
// finds it inactive and cannot fire it twice.
void Tween::FireComplete() {
    complete_ = true;
    if (on_complete_) {
        auto fn = on_complete_;  // the callback may replace it
        fn();
    }
}

// The first call ignores dt, so a long frame in which the tween was made does not eat into its
// motion: with frames of 0.016 it stands at 0, then 0.016, then 0.032.
void Tween::Advance(float dt) {
    if (!IsActive() || paused_) return;
    if (first_update_) {
        first_update_ = false;  // the frame after creation starts the tween at time 0
        Goto(0);
        return;
    }
    time_ += dt;
    Goto(time_);
}

// Sequences call this directly on their items, past Advance, so pausing a nested tween by itself
// has no effect. Until the delay has passed nothing is read or written, so the start value is the
// one found after the delay.
void Tween::Goto(float t) {
    if (!IsActive()) return;
    time_ = t;
    if (t + kEpsilon < delay_) return;
    auto keep = shared_from_this();
    if (!started_) {
        started_ = true;
        Begin();
        if (on_start_) on_start_();
        // The OnStart callback may have killed or completed this tween.
        if (!IsActive()) return;
    }
    const float e = std::max(0.f, t - delay_);
    const bool finite = loops_ > 0;
    // A finite tween with duration 0 ends here at once. A yoyo with an even number of loops ends
    // on its way back, so position 0 puts it at its start value.
    if (finite && e + kEpsilon >= duration_ * static_cast<float>(loops_)) {
        float pos = 1;
        if (loop_type_ == LoopType::Yoyo && loops_ % 2 == 0) pos = 0;
        Apply(Evaluate(ease_, pos, overshoot_));
        if (on_update_) on_update_();
        FireComplete();
        return;
    }
    // With a duration of 0.5 and 0.7 elapsed, one loop is done and the position is 0.4; a yoyo is
    // on its way back then and uses 0.6. An endless tween with duration 0 keeps position 1,
    // avoiding a division by zero.
    float pos = 1;
    if (duration_ > 0) {
        const float loop = std::floor(e / duration_);
        pos = (e - loop * duration_) / duration_;
        if (loop_type_ == LoopType::Yoyo && static_cast<long long>(loop) % 2 == 1) pos = 1 - pos;
    }
    Apply(Evaluate(ease_, pos, overshoot_));
    if (on_update_) on_update_();
}

// ---- factories

TweenPtr Tween::Move(Node* n, Vec3 to, float d) {
    return MakeNodeTween<Vec3>(n, d, [](Node* x) { return x->WorldPosition(); },
                               [](Node* x, const Vec3& v) { x->SetWorldPosition(v); }, to);
}
TweenPtr Tween::MoveX(Node* n, float to, float d) { return WorldAxisTween(n, &Vec3::x, to, d); }
TweenPtr Tween::MoveY(Node* n, float to, float d) { return WorldAxisTween(n, &Vec3::y, to, d); }
TweenPtr Tween::MoveZ(Node* n, float to, float d) { return WorldAxisTween(n, &Vec3::z, to, d); }
TweenPtr Tween::LocalMove(Node* n, Vec3 to, float d) {
    return MakeNodeTween<Vec3>(n, d, [](Node* x) { return x->LocalPosition(); },
                               [](Node* x, const Vec3& v) { x->SetLocalPosition(v); }, to);
}
TweenPtr Tween::LocalMoveX(Node* n, float to, float d) { return LocalAxisTween(n, &Vec3::x, to, d); }
TweenPtr Tween::LocalMoveY(Node* n, float to, float d) { return LocalAxisTween(n, &Vec3::y, to, d); }
TweenPtr Tween::Scale(Node* n, Vec3 to, float d) {
    return MakeNodeTween<Vec3>(n, d, [](Node* x) { return x->LocalScale(); },
                               [](Node* x, const Vec3& v) { x->SetLocalScale(v); }, to);
}
TweenPtr Tween::Scale(Node* n, float to, float d) {
    // The z scale is taken when the tween is made, unlike the start value, which is read when it
    // starts.
    const float z = n ? n->LocalScale().z : 1;
    return Scale(n, Vec3{to, to, z}, d);
}
TweenPtr Tween::Rotate(Node* n, float degrees, float d) {
    return MakeNodeTween<float>(n, d, [](Node* x) { return x->Rotation(); },
                                [](Node* x, const float& v) { x->SetRotation(v); }, degrees);
}
TweenPtr Tween::ColorTo(Node* n, Color to, float d) {
    return MakeNodeTween<Color>(n, d, [](Node* x) { return x->GetColor(); },
                                [](Node* x, const Color& v) { x->SetColor(v); }, to);
}
TweenPtr Tween::Fade(Node* n, float alpha, float d) {
    return MakeNodeTween<float>(n, d, [](Node* x) { return x->Alpha(); },
                                [](Node* x, const float& v) { x->SetAlpha(v); }, alpha);
}
// Has no node, so Tweens::Kill finds it only after SetTarget. Without that, whatever get and set
// refer to must outlive the tween.
TweenPtr Tween::To(std::function<float()> get, std::function<void(float)> set, float to, float d) {
    auto t = std::make_shared<ValueTween<float>>(
        d, std::move(get), [set = std::move(set)](const float& v) { set(v); }, to);
    TweenManager::Instance().Add(t);
    return t;
}
TweenPtr Tween::Value(float from, float to, float d, std::function<void(float)> onValue) {
    auto t = std::make_shared<ValueTween<float>>(
        d, from, [fn = std::move(onValue)](const float& v) { fn(v); }, to);
    TweenManager::Instance().Add(t);
    return t;
}

// ---- Sequence

Sequence::Sequence() : Tween(0) {}

SequencePtr Sequence::Create() {
    // The constructor is private, which rules out make_shared.
    auto s = SequencePtr(new Sequence());
    TweenManager::Instance().Add(s);
    return s;
}

// An item also pushes end_ when it is joined or inserted: after a 0.3 item with a 0.5 one joined
// to it, the next Append starts at 0.5. An endless tween makes end_ infinite, so what is appended
// after it is not reached. A null tween is skipped and leaves last_start_ as it was.
void Sequence::Place(float at, TweenPtr t) {
    if (!t) return;
    assert(t.get() != this);
    t->nested_ = true;  // the manager drops it: this sequence drives it now
    last_start_ = at;
    items_.push_back({at, t});
    const float total = t->TotalDuration();
    end_ = std::max(end_, at + total);
    duration_ = std::max(duration_, at + total);
}

Sequence& Sequence::Append(TweenPtr t) {
    Place(end_, std::move(t));
    return *this;
}
Sequence& Sequence::Join(TweenPtr t) {
    Place(last_start_, std::move(t));
    return *this;
}
Sequence& Sequence::Insert(float at, TweenPtr t) {
    Place(std::max(0.f, at), std::move(t));
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    last_start_ = end_;  // a Join after an interval starts with the interval
    end_ += std::max(0.f, seconds);
    duration_ = std::max(duration_, end_);
    return *this;
}
// Moves everything placed so far, callbacks included; later items keep their place after it
// because end_ and last_start_ move too.
Sequence& Sequence::PrependInterval(float seconds) {
    const float s = std::max(0.f, seconds);
    for (auto& item : items_) item.start += s;
    end_ += s;
    last_start_ += s;
    duration_ += s;
    return *this;
}
// The callback becomes the last placed item, so a Join after it starts at the callback's time, not
// beside the tween before it.
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    auto t = std::make_shared<CallbackTween>(std::move(fn));
    Place(end_, t);
    return *this;
}
Sequence& Sequence::JoinCallback(std::function<void()> fn) {
    auto t = std::make_shared<CallbackTween>(std::move(fn));
    Place(last_start_, t);
    return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    auto t = std::make_shared<CallbackTween>(std::move(fn));
    Place(std::max(0.f, at), t);
    return *this;
}

// Loops are left out because a sequence plays once.
float Sequence::TotalDuration() const { return delay_ + duration_; }

// Say A runs from 0 to 0.3, a callback sits at 0.3 and B runs from 0.3 to 0.6. A frame going from
// 0.25 to 0.7 stops at 0.3, 0.6 and 0.7: A reaches its end, the callback fires, and then B reads
// its start value from where A left it. At one stop, items are visited in the order they were
// placed.
void Sequence::Goto(float t) {
    if (!IsActive()) return;
    time_ = t;
    if (t + kEpsilon < delay_) return;
    auto keep = shared_from_this();
    if (!started_) {
        started_ = true;
        if (on_start_) on_start_();
        if (!IsActive()) return;
    }
    const float local = std::max(0.f, t - delay_);
    // Walk every start and end between the last time and now in order, so callbacks and
    // completions fire in timeline order even when one frame jumps over several.
    std::vector<float> stops;
    // Stops lie strictly between the two times. The current time is added last and covers what
    // falls exactly on it, while local_ begins at -1 so that items at 0 count as new.
    for (auto& item : items_) {
        const float s = item.start, e = item.start + item.tween->TotalDuration();
        if (s > local_ && s < local) stops.push_back(s);
        if (std::isfinite(e) && e > local_ && e < local) stops.push_back(e);
    }
    std::sort(stops.begin(), stops.end());
    stops.push_back(local);
    for (float at : stops) {
        for (std::size_t i = 0; i < items_.size(); ++i) {  // items may not grow while playing
            auto& item = items_[i];
            if (item.start <= at + kEpsilon && item.tween->IsActive()) item.tween->Goto(at - item.start);
            if (!IsActive()) return;  // a callback killed the sequence
        }
    }
    local_ = local;
    if (on_update_) on_update_();
    // Comes after the items have been moved, so their own completions fire before the sequence's.
    if (local + kEpsilon >= duration_) FireComplete();
}

// ---- TweenManager

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

void TweenManager::Add(TweenPtr t) { tweens_.push_back(std::move(t)); }

void TweenManager::Update(float scaledDt, float unscaledDt) {
    // Tweens made by callbacks during this pass start next frame.
    updating_ = true;
    // The count is fixed here, and each tween is copied out of the list by index, because a
    // callback may add tweens and make the vector move its storage.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenPtr t = tweens_[i];
        if (t->nested_ || !t->IsActive()) continue;
        if (t->TargetGone()) {
            t->killed_ = true;  // its node is gone: stop quietly
            continue;
        }
        // A callback that throws stops its tween (and the rest of its sequence).
        if (!Guarded("a tween", nullptr, [&] { t->Advance(t->unscaled_ ? unscaledDt : scaledDt); })) t->killed_ = true;
    }
    updating_ = false;
    // Nested tweens leave the list here too; from then on their sequence keeps them.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const TweenPtr& t) { return t->nested_ || !t->IsActive(); }),
                  tweens_.end());
}

// Tweens inside a sequence are passed over, so a sequence is stopped through a node only if
// SetTarget was called on the sequence itself. Killed entries stay listed until the next Update,
// which lets callbacks call this while the list is being walked.
int TweenManager::Kill(Node* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenPtr t = tweens_[i];
        if (t->nested_ || !t->IsActive() || t->Target() != target) continue;
        t->Kill(complete);
        ++n;
    }
    return n;
}

void TweenManager::KillAll(bool complete) {
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenPtr t = tweens_[i];
        if (!t->nested_) t->Kill(complete);
    }
    // With complete set, callbacks may have added new tweens that must survive, so the list is
    // kept. During Update it is kept too, as the loop there still indexes up to its old count.
    if (!complete && !updating_) tweens_.clear();
}

// Works in two passes: if the hit node is the target of a waiting tween, or lies below one,
// nothing is completed at all. Otherwise all waiting tweens are, including paused ones and those
// without a target.
int TweenManager::CompleteOnPress(const Node* hit) {
    auto waiting = [](const TweenPtr& t) {
        return !t->nested_ && t->IsActive() && t->complete_on_press_ && !t->TargetGone();
    };
    for (const TweenPtr& t : tweens_)
        if (waiting(t) && hit && t->Target() && (hit == t->Target() || hit->IsDescendantOf(t->Target()))) return 0;
    int n = 0;
    const std::size_t count = tweens_.size();  // tweens made by the callbacks wait for the next press
    for (std::size_t i = 0; i < count; ++i) {
        TweenPtr t = tweens_[i];
        if (!waiting(t)) continue;
        if (!Guarded("a tween", nullptr, [&] { t->Complete(); })) t->killed_ = true;
        ++n;
    }
    return n;
}

// Tweens still in their delay count, paused ones do not, and a sequence counts as one however many
// items it holds.
int TweenManager::ActiveCount(bool gameTimeRuns) const {
    int n = 0;
    for (auto& t : tweens_)
        if (!t->nested_ && t->IsActive() && !t->paused_ && (gameTimeRuns || t->unscaled_)) ++n;
    return n;
}

}  // namespace engine
