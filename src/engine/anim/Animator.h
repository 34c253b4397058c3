#pragma once
// Named animation states on a view: a view carries clips ("Open", "Close", "ShowToast",
// "showHint" ...), each a set of value tracks on the view or its children with events at
// chosen times. Playing a state starts its clip from its beginning (every track jumps to
// its start value), stopping whatever clip was playing.
//
//   anim::Clip open("Open");
//   open.Scale("", 0, 0.3f, 0.6f, 1, Ease::OutBack).Fade("", 0, 0.2f, 0, 1).Event(0.3f, "opened");
//   auto* animator = popup->AddBehaviour<anim::Animator>();
//   animator->AddClip(std::move(open));
//   animator->onEvent = [](const std::string& state, const std::string& event) { ... };
//   animator->Play("Open")->OnEnd([] { ... });

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Tween.h"

namespace engine::anim {

// The identifier of a state name (a stable hash), for code that keeps states as numbers.
std::uint32_t StateId(std::string_view name);

enum class Property { PositionX, PositionY, Scale, ScaleX, ScaleY, Rotation, Alpha, ColorR, ColorG, ColorB };

class Clip {
public:
    struct Track {
        std::string path;  // child by "a/b" path; empty: the view itself
        Property property;
        float start, duration, from, to;
        Ease ease;
        bool relative;  // from and to are offsets from the value the view rests at
    };
    struct Event {
        float time;
        std::string name;
    };

    explicit Clip(std::string name = {}) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    std::uint32_t Id() const { return StateId(name_); }

    Clip& Add(Track t);
    Clip& Move(std::string path, float start, float duration, Vec2 from, Vec2 to, Ease e = Ease::OutQuad,
               bool relative = false);
    Clip& Scale(std::string path, float start, float duration, float from, float to, Ease e = Ease::OutQuad);
    Clip& Rotate(std::string path, float start, float duration, float from, float to, Ease e = Ease::OutQuad);
    Clip& Fade(std::string path, float start, float duration, float from, float to, Ease e = Ease::Linear);
    Clip& Event(float time, std::string name);
    // Plays again from the start when it ends (a hint's pulse); end events still fire.
    Clip& Loop(bool on = true) {
        loop_ = on;
        return *this;
    }
    // Runs on real time (popups while the game is paused).
    Clip& Unscaled(bool on = true) {
        unscaled_ = on;
        return *this;
    }
    float Length() const;
    const std::vector<Track>& Tracks() const { return tracks_; }
    const std::vector<struct Event>& Events() const { return events_; }
    bool Loops() const { return loop_; }
    bool IsUnscaled() const { return unscaled_; }

private:
    std::string name_;
    std::vector<Track> tracks_;
    std::vector<struct Event> events_;
    bool loop_ = false, unscaled_ = false;
};

class Animator;

// One play of a state; OnEnd runs when it reaches its end (not when stopped or replaced).
class Playback {
public:
    Playback& OnEnd(std::function<void()> fn) {
        on_end_.push_back(std::move(fn));
        return *this;
    }
    bool Playing() const { return playing_; }
    const std::string& State() const { return state_; }

private:
    friend class Animator;
    std::string state_;
    bool playing_ = true;
    std::vector<std::function<void()>> on_end_;
};
using PlaybackPtr = std::shared_ptr<Playback>;

class Animator : public Behaviour {
public:
    void AddClip(Clip clip);
    bool HasState(std::string_view name) const;
    bool HasState(std::uint32_t id) const;
    // Starts the named state from its start; an unknown name is logged and plays nothing
    // (the playback reports not playing).
    PlaybackPtr Play(std::string_view name);
    PlaybackPtr Play(std::uint32_t id);
    void Stop();
    // The state playing now, or empty.
    const std::string& CurrentState() const { return current_; }
    bool IsPlaying() const { return playback_ && playback_->Playing(); }
    // Every event of every state (state name, event name); "end" is raised at each end.
    std::function<void(const std::string&, const std::string&)> onEvent;

    void Awake() override;
    void OnDestroy() override;

private:
    struct Rest {
        std::string path;
        Vec3 position, scale;
        float rotation;
        Color color;
    };
    const Clip* Find(std::string_view name) const;
    const Clip* Find(std::uint32_t id) const;
    PlaybackPtr Begin(const Clip& clip);
    const Rest& RestOf(const std::string& path, Node* n);
    std::vector<Clip> clips_;
    std::vector<Rest> rest_;
    std::string current_;
    SequencePtr sequence_;
    PlaybackPtr playback_;
};

}  // namespace engine::anim
