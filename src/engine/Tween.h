#pragma once
// Value animations. A tween moves one value of a target (position, scale, rotation,
// colour, alpha, a plain number) from where it is when the tween starts to an end value
// over a duration, after an optional delay, along an easing curve, optionally looping. A
// sequence places tweens and callbacks on a timeline: appended one after another, joined
// to the one before, or inserted at a time. Tweens and sequences start by themselves on
// the next frame unless they are placed into a sequence; they run on game time.
//
//   auto seq = engine::Sequence::Create();
//   seq->Append(engine::Tween::Move(a, {1, 0, 0}, 0.3f));
//   seq->Join(engine::Tween::Move(b, {-1, 0, 0}, 0.3f));
//   seq->Append(engine::Tween::MoveX(a, 0.5f, 0.3f)->SetEase(engine::Ease::OutBounce));
//   seq->InsertCallback(0.4f, [] { /* sound */ });
//   seq->OnComplete([] { /* go on */ });
//
//   engine::Tweens::Kill(node);        // stop every tween of node where it stands
//   engine::Tweens::Kill(node, true);  // jump them to their end, callbacks included

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "utils/SingleInstance.h"

namespace engine {

class Tween;
class Sequence;
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<Sequence>;

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings; each returns the tween so they chain.
    TweenPtr SetEase(Ease ease, float overshoot = kDefaultOvershoot);
    TweenPtr SetDelay(float seconds);
    // loops: how many times the tween plays (-1: for ever).
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    // The node whose destruction or Tweens::Kill stops this tween.
    TweenPtr SetTarget(Node* target);
    // Run on real time instead of game time (for what must move while play is paused).
    TweenPtr SetUnscaled(bool unscaled = true);
    // A press of the finger that misses the tween's target as it stands now (aimed at where
    // it comes to rest) jumps the tween to its end, callbacks included, and is hit-tested
    // again; a press on the target as it is seen goes to it as seen.
    TweenPtr SetCompleteOnPress(bool complete = true);
    TweenPtr OnStart(std::function<void()> fn);
    TweenPtr OnUpdate(std::function<void()> fn);
    TweenPtr OnComplete(std::function<void()> fn);

    // Stops the tween; with complete it first jumps to its end (callbacks included).
    void Kill(bool complete = false);
    void Complete();
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

    bool IsActive() const { return !killed_ && !complete_; }
    bool IsComplete() const { return complete_; }
    bool IsKilled() const { return killed_; }
    bool IsPlaying() const { return IsActive() && !paused_ && started_; }
    bool IsUnscaled() const { return unscaled_; }
    Node* Target() const { return target_.Get(); }
    bool HasTarget() const { return has_target_; }
    float Duration() const { return duration_; }
    float Delay() const { return delay_; }
    // Delay plus every loop; infinite for endless loops.
    virtual float TotalDuration() const;
    float Elapsed() const { return time_; }

    // Factories: the tween of one property of a node, from its value at the start.
    static TweenPtr Move(Node* n, Vec3 to, float duration);  // world position
    static TweenPtr MoveX(Node* n, float to, float duration);
    static TweenPtr MoveY(Node* n, float to, float duration);
    static TweenPtr MoveZ(Node* n, float to, float duration);
    static TweenPtr LocalMove(Node* n, Vec3 to, float duration);
    static TweenPtr LocalMoveX(Node* n, float to, float duration);
    static TweenPtr LocalMoveY(Node* n, float to, float duration);
    static TweenPtr Scale(Node* n, Vec3 to, float duration);
    static TweenPtr Scale(Node* n, float to, float duration);  // x and y, z kept
    static TweenPtr Rotate(Node* n, float degrees, float duration);
    static TweenPtr ColorTo(Node* n, Color to, float duration);
    static TweenPtr Fade(Node* n, float alpha, float duration);
    // A plain number through a getter and a setter (camera size, a counter, a fill).
    static TweenPtr To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    // From a fixed start to an end, each value handed to onValue.
    static TweenPtr Value(float from, float to, float duration, std::function<void(float)> onValue);

    // The engine's side.
    void Advance(float dt);
    virtual void Goto(float t);  // local time, delay included
    bool Nested() const { return nested_; }

protected:
    explicit Tween(float duration);
    virtual void Begin() {}
    virtual void Apply(float /*eased*/) {}
    bool TargetGone() const { return has_target_ && !target_.Alive(); }
    void FireComplete();

    float duration_;
    float delay_ = 0;
    float time_ = 0;
    int loops_ = 1;
    LoopType loop_type_ = LoopType::Restart;
    Ease ease_ = kDefaultEase;
    float overshoot_ = kDefaultOvershoot;
    NodeRef target_;
    bool has_target_ = false;
    bool unscaled_ = false;
    bool complete_on_press_ = false;
    bool started_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool paused_ = false;
    bool nested_ = false;
    bool first_update_ = true;
    std::function<void()> on_start_, on_update_, on_complete_;

    friend class Sequence;
    friend class TweenManager;
};

// A sequence plays its timeline once (SetLoops is for single tweens; a pulsing effect is a
// tween with LoopType::Yoyo and -1 loops).
class Sequence : public Tween {
public:
    static SequencePtr Create();

    // Placing: Append after everything so far; Join beside the last placed item or
    // interval (same start); Insert at a time from the sequence's start.
    Sequence& Append(TweenPtr t);
    Sequence& Join(TweenPtr t);
    Sequence& Insert(float at, TweenPtr t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& JoinCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

    float TotalDuration() const override;
    void Goto(float t) override;

private:
    Sequence();
    struct Item {
        float start;
        TweenPtr tween;
    };
    void Place(float at, TweenPtr t);
    std::vector<Item> items_;
    float end_ = 0;         // where Append places the next item
    float last_start_ = 0;  // where Join places it
    float local_ = -1;      // time reached so far (negative before the start)
};

// Runs the tweens that are not inside a sequence; owned by the engine.
class TweenManager : public Mahjong::SingleInstance<TweenManager> {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Add(TweenPtr t);
    void Update(float scaledDt, float unscaledDt);
    // Tweens (and sequences) whose target is node; returns how many.
    int Kill(Node* target, bool complete = false);
    void KillAll(bool complete = false);
    // For a press that hit `hit` (null: nothing): unless it landed on the target of a tween
    // made to complete on a press, jumps all those tweens to their end. Returns how many.
    int CompleteOnPress(const Node* hit);
    // Tweens that will move something on the next frames (with game time stopped, only
    // those on real time).
    int ActiveCount(bool gameTimeRuns = true) const;
    bool Busy(bool gameTimeRuns = true) const { return ActiveCount(gameTimeRuns) > 0; }

private:
    std::vector<TweenPtr> tweens_;
    bool updating_ = false;  // while set, killed tweens stay listed until Update drops them
};

// Short forms for the tweens of a target.
struct Tweens {
    static int Kill(Node* target, bool complete = false) { return TweenManager::Instance().Kill(target, complete); }
};

}  // namespace engine
