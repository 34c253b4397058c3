/*
 * Turns named clips, which are lists of timed value changes and events, into running tween
 * sequences, one at a time per animator. A play looks up its clip, stops the one before, writes
 * the start values, then inserts a tween for each track it can resolve and a callback for each
 * event. The current playback handle is shared state: the completion step compares it with its own
 * to tell whether its play is still in charge.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "utils/Log.h"

namespace engine::anim {

std::uint32_t StateId(std::string_view name) {
    // FNV-1a: the same name gives the same number in every run and build.
    std::uint32_t h = 2166136261u;
    // Bytes are taken as unsigned, since a sign-extended char above 127 would also flip the upper
    // bits of the hash. An empty name gives the starting constant.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

Clip& Clip::Add(Track t) {
    tracks_.push_back(std::move(t));
    return *this;
}

Clip& Clip::Move(std::string path, float start, float duration, Vec2 from, Vec2 to, Ease e, bool relative) {
    Add({path, Property::PositionX, start, duration, from.x, to.x, e, relative});
    return Add({std::move(path), Property::PositionY, start, duration, from.y, to.y, e, relative});
}
Clip& Clip::Scale(std::string path, float start, float duration, float from, float to, Ease e) {
    return Add({std::move(path), Property::Scale, start, duration, from, to, e, false});
}
Clip& Clip::Rotate(std::string path, float start, float duration, float from, float to, Ease e) {
    return Add({std::move(path), Property::Rotation, start, duration, from, to, e, false});
}
Clip& Clip::Fade(std::string path, float start, float duration, float from, float to, Ease e) {
    return Add({std::move(path), Property::Alpha, start, duration, from, to, e, false});
}
Clip& Clip::Event(float time, std::string name) {
    events_.push_back({time, std::move(name)});
    return *this;
}

float Clip::Length() const {
    float end = 0;
    for (const Track& t : tracks_) end = std::max(end, t.start + t.duration);
    // An event after the last track lengthens the clip. The word struct is needed because the
    // method Event hides the type of that name.
    for (const struct Event& e : events_) end = std::max(end, e.time);
    return end;
}

void Animator::Awake() {}

void Animator::OnDestroy() { Stop(); }

void Animator::AddClip(Clip clip) {
    // A known name is replaced in place, so names stay unique. A play already under way isn't
    // changed, since Begin copied what it needs.
    for (auto& c : clips_)
        if (c.Name() == clip.Name()) {
            c = std::move(clip);
            return;
        }
    clips_.push_back(std::move(clip));
}

const Clip* Animator::Find(std::string_view name) const {
    for (auto& c : clips_)
        if (c.Name() == name) return &c;
    return nullptr;
}
const Clip* Animator::Find(std::uint32_t id) const {
    for (auto& c : clips_)
        if (c.Id() == id) return &c;
    return nullptr;
}
bool Animator::HasState(std::string_view name) const { return Find(name) != nullptr; }
bool Animator::HasState(std::uint32_t id) const { return Find(id) != nullptr; }

PlaybackPtr Animator::Play(std::string_view name) {
    const Clip* c = Find(name);
    if (!c) {
        Mahjong::Log::Error("no animation state \"" + std::string(name) + "\" on \"" + GetNode()->Name() + "\"");
        // The handle is not null, so a caller can still chain OnEnd on it, but those functions
        // won't run. A clip already playing goes on, as Stop is called only from Begin.
        auto p = std::make_shared<Playback>();
        p->state_ = std::string(name);
        p->playing_ = false;
        return p;
    }
    return Begin(*c);
}

PlaybackPtr Animator::Play(std::uint32_t id) {
    const Clip* c = Find(id);
    if (!c) {
        Mahjong::Log::Error("no animation state #" + std::to_string(id) + " on \"" + GetNode()->Name() + "\"");
        auto p = std::make_shared<Playback>();
        p->playing_ = false;
        return p;
    }
    return Begin(*c);
}

void Animator::Stop() {
    if (sequence_) sequence_->Kill();
    sequence_.reset();
    if (playback_) playback_->playing_ = false;
    playback_.reset();
    current_.clear();
}

// Records the node's values the first time a path is animated and returns that record from then
// on. A relative track from 0 to 30 on a node at x 100 thus runs from 100 to 130 on each play,
// instead of starting at 130 the second time. The reference holds only until the next new path, as
// the vector may reallocate.
const Animator::Rest& Animator::RestOf(const std::string& path, Node* n) {
    for (auto& r : rest_)
        if (r.path == path) return r;
    rest_.push_back({path, n->LocalPosition(), n->LocalScale(), n->Rotation(), n->GetColor()});
    return rest_.back();
}

namespace {
void Write(Node* n, Property p, float v) {
    Vec3 pos = n->LocalPosition(), s = n->LocalScale();
    Color c = n->GetColor();
    switch (p) {
        case Property::PositionX: pos.x = v; n->SetLocalPosition(pos); break;
        case Property::PositionY: pos.y = v; n->SetLocalPosition(pos); break;
        case Property::Scale: n->SetLocalScale({v, v, s.z}); break;
        case Property::ScaleX: n->SetLocalScale({v, s.y, s.z}); break;
        case Property::ScaleY: n->SetLocalScale({s.x, v, s.z}); break;
        case Property::Rotation: n->SetRotation(v); break;
        case Property::Alpha: c.a = v; n->SetColor(c); break;
        case Property::ColorR: c.r = v; n->SetColor(c); break;
        case Property::ColorG: c.g = v; n->SetColor(c); break;
        case Property::ColorB: c.b = v; n->SetColor(c); break;
    }
}
}  // namespace

PlaybackPtr Animator::Begin(const Clip& clip) {
    Stop();
    current_ = clip.Name();
    auto playback = std::make_shared<Playback>();
    playback->state_ = clip.Name();
    playback_ = playback;
    Node* self = GetNode();
    auto seq = Sequence::Create();
    seq->SetTarget(self);
    if (clip.IsUnscaled()) seq->SetUnscaled();
    // Every track starts at its start value now, even those that start later.
    std::vector<const Clip::Track*> firstOfProperty;
    for (const Clip::Track& t : clip.Tracks()) {
        Node* n = t.path.empty() ? self : self->Find(t.path);
        if (!n) {
            Mahjong::Log::Error("animation state \"" + clip.Name() + "\": no child \"" + t.path + "\"");
            continue;
        }
        const Rest& rest = RestOf(t.path, n);
        float base = 0;
        if (t.relative) {
            if (t.property == Property::PositionX) base = rest.position.x;
            else if (t.property == Property::PositionY) base = rest.position.y;
        }
        bool first = true;
        // Only a track listed before with the same target and an equal or earlier start keeps this
        // one from writing. With starts listed as 0.5, 0.2 and 0.3, the first two write and the
        // third doesn't, leaving the value of the track at 0.2.
        for (const Clip::Track* f : firstOfProperty)
            if (f->path == t.path && f->property == t.property && f->start <= t.start) first = false;
        if (first) {
            firstOfProperty.push_back(&t);
            Write(n, t.property, base + t.from);
        }
        // The tween holds a node reference and copied numbers, so it doesn't depend on the child
        // or the clip staying in place.
        NodeRef ref = n->Ref();
        const Property prop = t.property;
        const float from = base + t.from, to = base + t.to;
        auto tw = Tween::Value(from, to, t.duration, [ref, prop](float v) {
            if (Node* m = ref.Get()) Write(m, prop, v);
        });
        tw->SetEase(t.ease);
        seq->Insert(t.start, tw);
    }
    std::string name = clip.Name();
    Animator* me = this;
    NodeRef alive = self->Ref();
    for (const auto& e : clip.Events()) {
        std::string ev = e.name;
        seq->InsertCallback(e.time, [me, alive, name, ev] {
            if (alive && me->onEvent) me->onEvent(name, ev);
        });
    }
    const bool loops = clip.Loops();
    const std::uint32_t id = clip.Id();
    const float length = clip.Length();
    if (length <= 0) seq->AppendInterval(0);
    seq->OnComplete([me, alive, playback, name, loops, id] {
        if (!alive || me->playback_ != playback) return;
        if (me->onEvent) me->onEvent(name, "end");
        // Copied because a function may add another to the same handle while the loop runs.
        auto callbacks = playback->on_end_;
        for (auto& fn : callbacks)
            if (fn) fn();
        // The functions above may have started another state, stopped this one or destroyed the
        // node, so this is checked again. The next pass gets a new handle, which takes over the
        // OnEnd functions.
        if (loops && alive && me->playback_ == playback) {
            auto next = me->Play(id);
            next->on_end_ = playback->on_end_;
            return;
        }
        if (me->playback_ == playback) {
            playback->playing_ = false;
            me->sequence_.reset();
        }
    });
    sequence_ = seq;
    return playback;
}

}  // namespace engine::anim
