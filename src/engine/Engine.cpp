#include "engine/Engine.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#include "engine/FrameDamage.h"
#include "engine/Guard.h"
#include "utils/Log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

// Forwards what is not drawing (loading, text rasterising, measuring) to the real
// renderer, so the caches drawables fill while a frame is looked at serve the real pass.
class ForwardingRenderer : public RenderBackend {
public:
    explicit ForwardingRenderer(RenderBackend& real) : real_(real) {}
    std::string Name() const override { return real_.Name(); }
    RectI OutputSize() const override { return real_.OutputSize(); }
    std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& file, std::string* error) override {
        return real_.LoadTexture(file, error);
    }
    std::shared_ptr<Texture> CreateTexture(int w, int h, const std::vector<std::uint32_t>& rgba) override {
        return real_.CreateTexture(w, h, rgba);
    }
    std::shared_ptr<Font> LoadFont(const std::filesystem::path& file, int pixelSize, std::string* error) override {
        return real_.LoadFont(file, pixelSize, error);
    }
    std::shared_ptr<Texture> RenderText(Font& font, std::string_view utf8, int wrapWidth, TextAlign align) override {
        return real_.RenderText(font, utf8, wrapWidth, align);
    }
    std::shared_ptr<Texture> RenderTextOutline(Font& font, std::string_view utf8, int wrapWidth, TextAlign align,
                                               int outlinePixels) override {
        return real_.RenderTextOutline(font, utf8, wrapWidth, align, outlinePixels);
    }
    int MeasureText(Font& font, std::string_view utf8) override { return real_.MeasureText(font, utf8); }
    bool ReadTexture(Texture& texture, std::vector<std::uint32_t>& rgba, int& w, int& h) override {
        return real_.ReadTexture(texture, rgba, w, h);
    }
    bool ReadPixels(std::vector<std::uint32_t>& rgba, int& w, int& h) override { return real_.ReadPixels(rgba, w, h); }
    bool SavePng(const std::filesystem::path& file, std::string* error) override { return real_.SavePng(file, error); }

protected:
    RenderBackend& real_;
};

// Writes down a frame's drawing instead of doing it: every call with its arguments (bit
// for bit), the Id of each texture drawn, the way the renderer will draw it and the pixels
// it may touch. Two frames with the same record into outputs of the same size are the
// same picture.
class FrameRecorder final : public ForwardingRenderer {
public:
    FrameRecorder(RenderBackend& real, std::vector<DrawnCall>& out)
        : ForwardingRenderer(real), out_(out), output_(real.OutputSize()) {}

    void Begin(Color clear) override {
        DrawnCall& c = Add(kBegin);
        Put(c, 1, clear);
        c.bounds = output_;
        c.Seal();
    }
    void SetClip(const RectI* clip) override {
        has_clip_ = clip != nullptr;
        if (clip) clip_ = *clip;
    }
    void FillRect(const Rect& r, Color col) override {
        DrawnCall& c = Add(kFill);
        Put(c, 1, r);
        Put(c, 5, col);
        PutClip(c);
        c.bounds = DrawBounds(r, 0, {}, has_clip_ ? &clip_ : nullptr, output_);
        c.Seal();
    }
    void Draw(Texture& t, const Rect& src, const Rect& dst, float degrees, Vec2 center, bool flipX, bool flipY,
              Color tint) override {
        const DrawPlan plan = real_.PlanDraw(t, src, dst, degrees, flipX, flipY);
        DrawnCall& c = Add(kDraw);
        const std::uint64_t id = t.Id();
        c.key[1] = static_cast<std::uint32_t>(id);
        c.key[2] = static_cast<std::uint32_t>(id >> 32);
        Put(c, 3, src);
        Put(c, 7, dst);
        Put(c, 11, tint);
        c.key[15] = std::bit_cast<std::uint32_t>(degrees);
        c.key[16] = std::bit_cast<std::uint32_t>(center.x);
        c.key[17] = std::bit_cast<std::uint32_t>(center.y);
        c.key[18] = (flipX ? 1u : 0u) | (flipY ? 2u : 0u);
        c.key[19] = plan.way;
        PutClip(c);
        c.exactInClip = plan.exactInClip;
        c.bounds = DrawBounds(dst, degrees, center, has_clip_ ? &clip_ : nullptr, output_);
        c.Seal();
    }
    void Present() override {}

private:
    enum : std::uint32_t { kBegin = 0x4f555431, kFill, kDraw };
    DrawnCall& Add(std::uint32_t kind) {
        out_.emplace_back();
        out_.back().key[0] = kind;
        return out_.back();
    }
    static void Put(DrawnCall& c, int at, const Rect& r) {
        c.key[at] = std::bit_cast<std::uint32_t>(r.x);
        c.key[at + 1] = std::bit_cast<std::uint32_t>(r.y);
        c.key[at + 2] = std::bit_cast<std::uint32_t>(r.w);
        c.key[at + 3] = std::bit_cast<std::uint32_t>(r.h);
    }
    static void Put(DrawnCall& c, int at, const Color& col) {
        c.key[at] = std::bit_cast<std::uint32_t>(col.r);
        c.key[at + 1] = std::bit_cast<std::uint32_t>(col.g);
        c.key[at + 2] = std::bit_cast<std::uint32_t>(col.b);
        c.key[at + 3] = std::bit_cast<std::uint32_t>(col.a);
    }
    void PutClip(DrawnCall& c) const {
        c.key[21] = has_clip_ ? 1u : 0u;
        if (!has_clip_) return;
        c.key[22] = static_cast<std::uint32_t>(clip_.x);
        c.key[23] = static_cast<std::uint32_t>(clip_.y);
        c.key[24] = static_cast<std::uint32_t>(clip_.w);
        c.key[25] = static_cast<std::uint32_t>(clip_.h);
    }
    std::vector<DrawnCall>& out_;
    RectI output_;
    bool has_clip_ = false;
    RectI clip_;
};

// Draws a frame over the one on screen inside the damaged rectangles only: each call goes
// to the real renderer once for every rectangle it touches, clipped to that rectangle (and
// to its own clip); the clear fills the rectangles.
class DamageClipper final : public ForwardingRenderer {
public:
    DamageClipper(RenderBackend& real, const std::vector<RectI>& damage)
        : ForwardingRenderer(real), damage_(damage), output_(real.OutputSize()) {}
    ~DamageClipper() override { real_.SetClip(nullptr); }

    void Begin(Color clear) override {
        real_.BeginOver();
        for (const RectI& d : damage_) {
            real_.SetClip(&d);
            real_.ClearRect(d, clear);
        }
    }
    void SetClip(const RectI* clip) override {
        has_clip_ = clip != nullptr;
        if (clip) clip_ = *clip;
    }
    void FillRect(const Rect& r, Color c) override {
        const RectI bounds = DrawBounds(r, 0, {}, has_clip_ ? &clip_ : nullptr, output_);
        for (const RectI& d : damage_)
            if (Clip(d, bounds)) real_.FillRect(r, c);
    }
    void Draw(Texture& t, const Rect& src, const Rect& dst, float degrees, Vec2 center, bool flipX, bool flipY,
              Color tint) override {
        const RectI bounds = DrawBounds(dst, degrees, center, has_clip_ ? &clip_ : nullptr, output_);
        for (const RectI& d : damage_)
            if (Clip(d, bounds)) real_.Draw(t, src, dst, degrees, center, flipX, flipY, tint);
    }
    void Present() override {}

private:
    // Clips the real renderer to the part of d the call may touch; false when it touches none.
    bool Clip(const RectI& d, const RectI& bounds) {
        if (!Intersects(d, bounds)) return false;
        const RectI clip = has_clip_ ? Intersection(d, clip_) : d;
        if (clip.w <= 0 || clip.h <= 0) return false;
        real_.SetClip(&clip);
        return true;
    }
    const std::vector<RectI>& damage_;
    RectI output_;
    bool has_clip_ = false;
    RectI clip_;
};
}  // namespace

void Input::BeginFrame() {
    pointer_events_.clear();
    back_released_ = false;
    keys_.clear();
    presses_.clear();
    text_.clear();
    quit_ = false;
}

// ---- DrawContext

Vec2 DrawContext::ToOutput(Vec2 p) const { return {center_.x + p.x * ppu_, center_.y - p.y * ppu_}; }

float DrawContext::LocalPixelScale(const Affine& m) const { return std::sqrt(m.c * m.c + m.d * m.d) * ppu_; }

void DrawContext::DrawQuad(Texture* texture, const Rect& src, const Rect& local, const Affine& m, Color tint,
                           bool flipX, bool flipY) {
    if (tint.a <= 0.001f) return;
    // Unrotated transforms (nearly every sprite) skip the square roots and the angle.
    const bool axisAligned = m.b == 0 && m.c == 0;
    float sx = axisAligned ? std::fabs(m.a) : std::sqrt(m.a * m.a + m.b * m.b);
    const float sy = axisAligned ? std::fabs(m.d) : std::sqrt(m.c * m.c + m.d * m.d);
    if (sx <= 1e-9f || sy <= 1e-9f) return;
    if (m.Det() < 0) {  // a mirrored transform: draw flipped
        sx = -sx;
        flipX = !flipX;
    }
    float angle = 0;
    if (!axisAligned) angle = std::atan2(m.b, m.a) * 180.f / kPi;
    else if (m.a < 0) angle = 180;
    if (sx < 0) angle += 180;
    const float ax = std::fabs(sx);
    const Vec2 o = ToOutput({m.tx, m.ty});
    // The rectangle in output pixels before rotation, rotated about the node's origin.
    float lx = local.x;
    if (sx < 0) lx = -(local.x + local.w);  // mirrored about the origin
    Rect dst{o.x + lx * ax * ppu_, o.y - (local.y + local.h) * sy * ppu_, local.w * ax * ppu_, local.h * sy * ppu_};
    const float degrees = -angle;  // clockwise on screen
    const bool rotated = std::fabs(std::remainder(degrees, 360.f)) > 0.01f;
    if (!rotated) {
        // Edges on whole pixels, so pieces that meet (nine slices, tiles) leave no seams.
        const float x0 = std::round(dst.x), y0 = std::round(dst.y);
        const float x1 = std::round(dst.x + dst.w), y1 = std::round(dst.y + dst.h);
        dst = {x0, y0, x1 - x0, y1 - y0};
        if (dst.w <= 0 || dst.h <= 0) return;
        const RectI out = Screen::OutputSize();
        if (dst.x > float(out.w) || dst.y > float(out.h) || dst.x + dst.w < 0 || dst.y + dst.h < 0) return;
    }
    if (!texture) {
        if (!rotated) {
            backend_.FillRect(dst, tint);
            return;
        }
        texture = white_;
        if (!texture) return;
    }
    const Rect s = texture == white_ && src.w <= 0 ? Rect{0, 0, 1, 1} : src;
    backend_.Draw(*texture, s, dst, rotated ? degrees : 0, {o.x - dst.x, o.y - dst.y}, flipX, flipY, tint);
}

// ---- Engine

Engine::Engine(std::unique_ptr<Platform> platform, EngineConfig config)
    : platform_(std::move(platform)), config_(std::move(config)) {
    assert(platform_);
    World::SetCurrent(&world_);
    target_fps_ = config_.targetFrameRate;
    Screen::SetDesignResolution(config_.designWidth, config_.designHeight);
    Screen::SetFit(config_.fit);
    Screen::Fit(platform_->Renderer().OutputSize());
    resources_ = std::make_unique<Resources>(&platform_->Renderer(), config_.dataRoot);
    settings_ = std::make_unique<Settings>(platform_->PersistentDataPath());
    scenes_ = std::make_unique<SceneManager>(world_, dispatcher_);
    Resources* resources = resources_.get();
    scenes_->SetBeforeBuild([resources](const std::string& scene) { resources->EnterScene(scene); });
    Platform* p = platform_.get();
    dispatcher_.SetWakeUp([p] { p->Wake(); });
    white_ = platform_->Renderer().CreateTexture(1, 1, {0xffffffffu});
    real_time_ = 0;
}

Engine::~Engine() {
    dispatcher_.SetWakeUp(nullptr);
    tweens_.KillAll();
    routines_.StopAll();
    world_.DestroyAll();
    scenes_.reset();
    dispatcher_.RunPending();
    settings_.reset();
    resources_.reset();
    white_.reset();
    if (World::Current() == &world_) World::SetCurrent(nullptr);
    // The members still to be destroyed find no engine, as after the end.
    Withdraw();
}

void Engine::InjectPointer(PointerEvent::Phase phase, Vec2 screenPoint, int pointerId, int button) {
    InputEvent e;
    e.type = phase == PointerEvent::Phase::Down ? InputEvent::Type::PointerDown
             : phase == PointerEvent::Phase::Up ? InputEvent::Type::PointerUp
                                                : InputEvent::Type::PointerMove;
    e.pointerId = pointerId;
    e.button = button;
    e.position = Screen::ScreenToOutput(screenPoint);
    injected_.push_back(e);
}

bool Engine::InjectTapAtWorld(Vec2 worldPoint, int pointerId) {
    Camera* cam = Camera::Main();
    if (!cam) return false;
    const Vec2 screen = cam->WorldToScreenPoint({worldPoint.x, worldPoint.y, 0});
    InjectPointer(PointerEvent::Phase::Down, screen, pointerId);
    InjectPointer(PointerEvent::Phase::Up, screen, pointerId);
    return true;
}

void Engine::InjectBackground() {
    InputEvent e;
    e.type = InputEvent::Type::Background;
    injected_.push_back(e);
}

void Engine::InjectBack() {
    InputEvent e;
    e.type = InputEvent::Type::BackReleased;
    injected_.push_back(e);
}

void Engine::Deliver(PointerEvent& e) {
    auto offer = [&e](Node* n) {
        for (auto& b : n->Behaviours()) {
            if (!b->IsActiveAndEnabled()) continue;
            bool took = false;
            Guarded("the pointer handler", &n->Name(), [&] {
                switch (e.phase) {
                    case PointerEvent::Phase::Down: took = b->OnPointerDown(e); break;
                    case PointerEvent::Phase::Up: took = b->OnPointerUp(e); break;
                    case PointerEvent::Phase::Move: took = b->OnPointerMove(e); break;
                }
            });
            if (took) return true;
        }
        return false;
    };
    // Releases and drags go to the node that took the press; presses bubble from the
    // frontmost hit up through its ancestors.
    Node* start = e.phase == PointerEvent::Phase::Down ? e.hit.Get() : e.pressTarget.Get();
    if (!start && e.phase == PointerEvent::Phase::Up) start = e.hit.Get();
    for (Node* n = start; n; n = n->Parent()) {
        if (n->IsDestroyed()) break;
        if (offer(n)) {
            e.used = true;
            if (e.phase == PointerEvent::Phase::Down) e.pressTarget = n->Ref();
            return;
        }
    }
}

void Engine::HandleEvents() {
    input_.BeginFrame();
    events_.clear();
    platform_->PollEvents(events_);
    events_.insert(events_.end(), injected_.begin(), injected_.end());
    injected_.clear();
    for (const InputEvent& ev : events_) {
        switch (ev.type) {
            case InputEvent::Type::Quit:
                if (quit_handler_) {
                    auto handler = quit_handler_;  // it may clear itself
                    if (!handler()) break;
                }
                input_.SetQuit();
                Quit();
                break;
            case InputEvent::Type::BackReleased: input_.SetBack(); break;  // once per frame
            case InputEvent::Type::Background:
                if (background_handler_) {
                    auto handler = background_handler_;  // it may replace itself
                    handler();
                }
                // A game in the background may be ended without a word (a phone, a
                // browser's tab): what the player changed is kept now, not at a quit.
                if (settings_->Dirty()) settings_->Save();
                break;
            case InputEvent::Type::KeyDown:
                if (ev.key != Key::Unknown) input_.AddKey(ev.key);
                input_.AddKeyPress({ev.key, ev.character, ev.modifiers});
                break;
            case InputEvent::Type::TextInput: input_.AddText(ev.text); break;
            case InputEvent::Type::Resized:
                Screen::Fit(platform_->Renderer().OutputSize());
                shown_known_ = false;
                break;
            case InputEvent::Type::Exposed: shown_known_ = false; break;  // the picture on screen is gone
            case InputEvent::Type::PointerDown:
            case InputEvent::Type::PointerUp:
            case InputEvent::Type::PointerMove: {
                PointerEvent pe;
                pe.phase = ev.type == InputEvent::Type::PointerDown ? PointerEvent::Phase::Down
                           : ev.type == InputEvent::Type::PointerUp ? PointerEvent::Phase::Up
                                                                    : PointerEvent::Phase::Move;
                pe.pointerId = ev.pointerId;
                pe.button = ev.button;
                pe.position = Screen::OutputToScreen(ev.position);
                input_.SetPointerPosition(pe.position);
                auto press = std::find_if(presses_.begin(), presses_.end(),
                                          [&](const Press& p) { return p.pointerId == ev.pointerId; });
                if (pe.phase == PointerEvent::Phase::Down) {
                    if (press != presses_.end()) presses_.erase(press);  // a lost release
                    pe.pressPosition = pe.position;
                    pe.pressed = true;
                    Node* hit = HitTest(pe.position);
                    // A press short of what is growing in (a popup's entrance) was aimed at
                    // where it comes to rest: it comes to rest, and the press lands there.
                    if (tweens_.CompleteOnPress(hit) > 0) {
                        world_.RunStarts();
                        hit = HitTest(pe.position);
                    }
                    if (hit) pe.hit = hit->Ref();
                    Deliver(pe);
                    presses_.push_back({ev.pointerId, pe.pressTarget, pe.position});
                } else if (pe.phase == PointerEvent::Phase::Up) {
                    if (press != presses_.end()) {
                        pe.pressTarget = press->target;
                        pe.pressPosition = press->at;
                        presses_.erase(press);
                    }
                    if (Node* hit = HitTest(pe.position)) pe.hit = hit->Ref();
                    Deliver(pe);
                } else {
                    if (press != presses_.end()) {
                        pe.pressed = true;
                        pe.pressTarget = press->target;
                        pe.pressPosition = press->at;
                        Deliver(pe);
                    }
                }
                input_.SetHeld(static_cast<int>(presses_.size()));
                input_.AddPointer(pe);
                break;
            }
        }
    }
}

void Engine::Update(double dt) {
    unscaled_delta_ = static_cast<float>(dt);
    delta_ = static_cast<float>(dt * time_scale_);
    game_time_ += dt * static_cast<double>(time_scale_);
    real_time_ += dt;
    ++frame_;

    dispatcher_.RunPending();  // posted calls, scene completions
    world_.RunStarts();
    HandleEvents();
    if (input_.BackReleased() && back_handler_) {
        auto handler = back_handler_;  // it may replace itself
        Guarded("the back key handler", nullptr, handler);
    }
    world_.RunStarts();  // behaviours made by input handlers start before their first Update
    world_.RunUpdates(delta_);
    routines_.Tick(game_time_, real_time_, frame_);
    tweens_.Update(delta_, unscaled_delta_);
    world_.FlushDestroyed();
    scenes_->ApplyPending();
    world_.FlushDestroyed();
    // Two frames after a scene is built (its Starts have run and loaded what they show),
    // the pictures only the scenes before it used are let go.
    if (scenes_->ScenesBuilt() != scenes_seen_) {
        scenes_seen_ = scenes_->ScenesBuilt();
        trim_frame_ = frame_ + 2;
    } else if (frame_ == trim_frame_) {
        resources_->Trim();
    }
}

void Engine::Step(double dt) {
    if (dt <= 0) dt = config_.fixedStep > 0 ? config_.fixedStep : 1.0 / 60.0;
    Update(dt);
    Draw();
    Present();
}

void Engine::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

bool Engine::Idle() const {
    return !tweens_.Busy(time_scale_ > 0) && !world_.NeedsFrames() && !routines_.NeedsEveryFrame() &&
           !dispatcher_.HasPending() && !scenes_->Busy() && injected_.empty();
}

int Engine::Run(const RunOptions& options) {
#if defined(__EMSCRIPTEN__)
    if (!platform_->Headless() && config_.fixedStep <= 0) return RunInBrowser(options);
#endif
    const bool fixed = config_.fixedStep > 0;
    const double start = platform_->Now();
    double last = start;
    bool waited = true;
    while (true) {
        const double frameStart = platform_->Now();
        double dt = fixed ? config_.fixedStep : frameStart - last;
        // A stall while animating is not replayed as one huge step; time spent asleep
        // with nothing to animate is real and is passed on (timers, hearts).
        if (!fixed && !waited) dt = std::min(dt, 0.1);
        if (dt <= 0) dt = 1e-4;
        last = frameStart;
        Update(dt);
        const bool framesDone = options.maxFrames >= 0 && static_cast<long long>(frame_) >= options.maxFrames;
        const bool timeDone = options.maxSeconds >= 0 &&
                              (fixed ? game_time_ + 1e-9 >= options.maxSeconds
                                     : platform_->Now() - start >= options.maxSeconds);
        const bool last_frame = quit_ || framesDone || timeDone;
        const bool screenshot = last_frame && !options.screenshot.empty();
        // A renderer whose output keeps the last frame gets only what changed drawn over
        // it. Elsewhere, woken from a sleep (a timer, a posted call, input), a frame in a
        // window may change nothing on screen: the picture shown is kept; frames in a row
        // (something moves), headless and fixed-step runs are drawn whole. The screenshot
        // is always drawn whole.
        if (!screenshot && (platform_->Renderer().KeepsFrame() || (waited && !fixed && !platform_->Headless()))) {
            DrawIfChanged();
        } else {
            Draw();
            if (screenshot && !SaveScreenshot(options.screenshot)) {
                Present();
                return 1;
            }
            Present();
        }
        if (frame_ == 1 && options.onFirstFrame) options.onFirstFrame();
        if (last_frame) break;
        waited = false;
        if (fixed) continue;
        const double frameEnd = platform_->Now();
        if (!Idle()) {
            // Never faster than the display shows: the presents' vsync wait or a sleep.
            pacer_.Configure(target_fps_, platform_->DisplayRefreshRate(), platform_->PresentWaitsForDisplay());
            const double left = pacer_.SleepAfter(frameStart, frameEnd);
            if (left > 0) platform_->Sleep(left);
            continue;
        }
        // Nothing to animate: sleep until input, a posted call or the next timed wait.
        double timeout = routines_.SecondsUntilNextTimedWait(time_scale_);
        if (options.maxSeconds >= 0) {
            const double left = std::max(0.0, options.maxSeconds - (frameEnd - start));
            timeout = timeout < 0 ? left : std::min(timeout, left);
        }
        platform_->WaitForEvents(timeout);
        pacer_.Interrupted();
        waited = true;
    }
    if (settings_->Dirty()) settings_->Save();  // what the player changed is kept on a clean quit
    return 0;
}

#if defined(__EMSCRIPTEN__)
// In a browser the page's animation frames are the loop: one call a frame, and the call
// returns to the browser at once. A frame with nothing to animate, no input and no timed
// wait due does nothing at all (no update, no drawing), as the desktop's loop sleeps.
namespace {
struct BrowserLoop {
    Engine* engine = nullptr;
    RunOptions options;
    double start = 0;
    double last = 0;
    double wakeAt = -1;  // a timed wait's end while idle; < 0: none
    bool waited = true;
};
}  // namespace

void Engine::BrowserFrame(void* arg) {
    auto& loop = *static_cast<BrowserLoop*>(arg);
    Engine& e = *loop.engine;
    const double now = e.platform_->Now();
    if (loop.waited && e.Idle() && !e.platform_->HasPendingEvents() && (loop.wakeAt < 0 || now < loop.wakeAt) &&
        (loop.options.maxSeconds < 0 || now - loop.start < loop.options.maxSeconds))
        return;
    double dt = now - loop.last;
    if (!loop.waited) dt = std::min(dt, 0.1);
    if (dt <= 0) dt = 1e-4;
    loop.last = now;
    e.Update(dt);
    const bool framesDone = loop.options.maxFrames >= 0 && static_cast<long long>(e.frame_) >= loop.options.maxFrames;
    const bool timeDone = loop.options.maxSeconds >= 0 && e.platform_->Now() - loop.start >= loop.options.maxSeconds;
    bool drawn = true;
    if (loop.waited) {
        drawn = e.DrawIfChanged();
    } else {
        e.Draw();
        e.Present();
    }
    // The page keeps the frame timer's figures (the cost of a frame, not its interval).
    if (drawn)
        EM_ASM(
            {
                if (Module["mahjongFrameCost"]) Module["mahjongFrameCost"]($0);
            },
            (e.platform_->Now() - now) * 1000.0);
    if (e.frame_ == 1 && loop.options.onFirstFrame) loop.options.onFirstFrame();
    if (e.quit_ || framesDone || timeDone) {
        emscripten_cancel_main_loop();
        if (e.settings_->Dirty()) e.settings_->Save();
        delete &loop;
        EM_ASM({ if (Module["mahjongEnded"]) Module["mahjongEnded"](); });
        return;
    }
    loop.waited = e.Idle();
    if (loop.waited) {
        const double timeout = e.routines_.SecondsUntilNextTimedWait(e.time_scale_);
        loop.wakeAt = timeout < 0 ? -1 : e.platform_->Now() + timeout;
        e.pacer_.Interrupted();
    }
}

int Engine::RunInBrowser(const RunOptions& options) {
    auto* loop = new BrowserLoop;
    loop->engine = this;
    loop->options = options;
    loop->start = loop->last = platform_->Now();
    // 0 frames a second: the browser's animation frames. The call does not return: the
    // stack of main (and all the game made there) stays as it is while the page lives.
    emscripten_set_main_loop_arg(&Engine::BrowserFrame, loop, 0, 1);
    return 0;
}
#endif

// ---- drawing

void Engine::CollectWorld(Node* node, Color parent) {
    if (!node->ActiveSelf()) return;
    if (auto* canvas = static_cast<Canvas*>(node->EnabledCanvas())) {
        canvases_.push_back({node, canvas->sortOrder, canvases_.size(), parent});
        return;
    }
    const Color c = parent * node->GetColor();
    for (auto& b : node->Behaviours()) {
        if (!b->IsDrawable() || !b->Enabled()) continue;
        const Affine& m = node->WorldTransform();
        draw_items_.push_back({m.z, node->Serial(), static_cast<const Drawable*>(b.get()), &m, c});
    }
    for (std::size_t i = 0; i < node->ChildCount(); ++i) CollectWorld(node->Child(i), c);
}

void Engine::DrawCanvas(RenderBackend& r, Node* node, Color parent) {
    if (!node->ActiveSelf()) return;
    const Color c = parent * node->GetColor();
    const Vec2 center{Screen::Viewport().x + Screen::Viewport().w / 2, Screen::Viewport().y + Screen::Viewport().h / 2};
    DrawContext ctx(r, white_.get(), center, Screen::Scale());
    bool hooked = false;
    for (auto& b : node->Behaviours())
        if (b->IsSubtreeHook() && b->Enabled()) {
            b->BeginSubtree(ctx);
            hooked = true;
        }
    for (auto& b : node->Behaviours())
        if (b->IsDrawable() && b->Enabled())
            static_cast<const Drawable*>(b.get())->Draw(ctx, node->WorldTransform(), c);
    for (std::size_t i = 0; i < node->ChildCount(); ++i) DrawCanvas(r, node->Child(i), c);
    if (hooked) {
        const auto& list = node->Behaviours();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if ((*it)->IsSubtreeHook() && (*it)->Enabled()) (*it)->EndSubtree(ctx);
    }
}

void Engine::Draw() {
    shown_known_ = false;  // whatever is presented next is not the picture DrawIfChanged knows
    DrawTo(platform_->Renderer());
}

bool Engine::DrawIfChanged() {
    RenderBackend& real = platform_->Renderer();
    const RectI output = real.OutputSize();
    next_calls_.clear();
    {
        FrameRecorder recorder(real, next_calls_);
        DrawTo(recorder);
    }
    bool whole = true;
    if (shown_known_ && output.w == shown_output_.w && output.h == shown_output_.h) {
        if (real.KeepsFrame()) {
            whole = !FrameDamage(shown_calls_, next_calls_, output, damage_);
            if (!whole && damage_.empty()) {
                drawn_pixels_ = 0;
                return false;
            }
        } else if (next_calls_ == shown_calls_) {
            drawn_pixels_ = 0;
            return false;
        }
    }
    if (whole) {
        DrawTo(real);
        real.Present();
        drawn_pixels_ = static_cast<long long>(output.w) * output.h;
    } else {
        {
            DamageClipper clipper(real, damage_);
            DrawTo(clipper);
        }
        real.PresentRects(damage_);
        drawn_pixels_ = 0;
        for (const RectI& d : damage_) drawn_pixels_ += static_cast<long long>(d.w) * d.h;
    }
    shown_calls_.swap(next_calls_);
    shown_known_ = true;
    shown_output_ = output;
    return true;
}

bool Engine::ReadWholeRedraw(std::vector<std::uint32_t>& rgba, int& w, int& h) {
    DrawTo(platform_->Renderer());
    return ReadPixels(rgba, w, h);
}

void Engine::DrawTo(RenderBackend& r) {
    Screen::Fit(r.OutputSize());
    const Rect vp = Screen::Viewport();
    Camera* cam = Camera::Main();
    const Color background = cam ? cam->background : Color::Black();
    const RectI clip{static_cast<int>(std::lround(vp.x)), static_cast<int>(std::lround(vp.y)),
                     static_cast<int>(std::lround(vp.w)), static_cast<int>(std::lround(vp.h))};
    // Bars thinner than two pixels (a window a pixel off the design's shape) would only
    // draw a dark seam: the background fills them instead.
    const bool letterboxed = vp.x >= 2 || vp.y >= 2;
    // Without bars the clear is the background: no second full-screen fill, no clip.
    r.Begin(letterboxed ? config_.letterbox : background);
    if (letterboxed) {
        r.SetClip(&clip);
        r.FillRect(vp, background);
    }

    draw_items_.clear();
    canvases_.clear();
    for (std::size_t i = 0; i < world_.RootCount(); ++i) CollectWorld(world_.Root(i), Color::White());
    if (cam) {
        // Far to near; at equal depth the node made first is drawn first.
        std::sort(draw_items_.begin(), draw_items_.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.z != b.z) return a.z > b.z;
            return a.serial < b.serial;
        });
        const float ppu = vp.h / (2 * cam->OrthographicSize());
        const Vec3 cp = cam->GetNode()->WorldPosition();
        const Vec2 center{vp.x + vp.w / 2 - cp.x * ppu, vp.y + vp.h / 2 + cp.y * ppu};
        DrawContext ctx(r, white_.get(), center, ppu);
        for (const DrawItem& item : draw_items_) item.drawable->Draw(ctx, *item.world, item.color);
    }
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const CanvasItem& a, const CanvasItem& b) { return a.sortOrder < b.sortOrder; });
    for (const CanvasItem& c : canvases_) DrawCanvas(r, c.node, c.color);
    if (letterboxed) r.SetClip(nullptr);
}

bool Engine::SaveScreenshot(const std::filesystem::path& file) {
    std::string error;
    if (!platform_->Renderer().SavePng(file, &error)) {
        Mahjong::Log::Error("cannot write screenshot " + file.string() + ": " + error);
        return false;
    }
    return true;
}

bool Engine::ReadPixels(std::vector<std::uint32_t>& rgba, int& w, int& h) {
    return platform_->Renderer().ReadPixels(rgba, w, h);
}

void Engine::Present() { platform_->Renderer().Present(); }

// ---- hit tests

namespace {
void CollectCanvasHits(Node* node, Vec2 p, Node*& front) {
    if (!node->ActiveSelf() || node->IsDestroyed()) return;
    for (auto& b : node->Behaviours())
        if (b->IsSubtreeHook() && b->Enabled() && !b->SubtreeHittable(p)) return;
    for (auto& b : node->Behaviours())
        if (b->IsCollider() && b->Enabled() && static_cast<const BoxCollider*>(b.get())->Contains(p)) front = node;
    for (std::size_t i = 0; i < node->ChildCount(); ++i) CollectCanvasHits(node->Child(i), p, front);
}

void CollectWorldHits(Node* node, Vec2 p, std::vector<Node*>& out) {
    if (!node->ActiveSelf() || node->IsDestroyed()) return;
    if (node->EnabledCanvas()) return;
    for (auto& b : node->Behaviours())
        if (b->IsCollider() && b->Enabled() && static_cast<const BoxCollider*>(b.get())->Contains(p)) {
            out.push_back(node);
            break;
        }
    for (std::size_t i = 0; i < node->ChildCount(); ++i) CollectWorldHits(node->Child(i), p, out);
}

void FindCanvases(Node* node, std::vector<std::pair<Node*, int>>& out) {
    if (!node->ActiveSelf()) return;
    if (auto* canvas = static_cast<Canvas*>(node->EnabledCanvas())) {
        out.push_back({node, canvas->sortOrder});
        return;
    }
    for (std::size_t i = 0; i < node->ChildCount(); ++i) FindCanvases(node->Child(i), out);
}
}  // namespace

Node* Engine::HitTestScreenSpace(Vec2 screenPoint) {
    std::vector<std::pair<Node*, int>> canvases;
    for (std::size_t i = 0; i < world_.RootCount(); ++i) FindCanvases(world_.Root(i), canvases);
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.second < b.second; });
    const Vec2 p{screenPoint.x - Screen::DesignWidth() / 2, screenPoint.y - Screen::DesignHeight() / 2};
    // The canvas drawn last is in front; inside it, the element drawn last.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Node* front = nullptr;
        CollectCanvasHits(it->first, p, front);
        if (front) return front;
    }
    return nullptr;
}

std::vector<Node*> Engine::HitTestWorldAll(Vec2 worldPoint) {
    std::vector<Node*> hits;
    for (std::size_t i = 0; i < world_.RootCount(); ++i) CollectWorldHits(world_.Root(i), worldPoint, hits);
    // The reverse of the draw order: nearest first, and at equal depth the later node.
    std::sort(hits.begin(), hits.end(), [](Node* a, Node* b) {
        const float za = a->WorldTransform().z, zb = b->WorldTransform().z;
        if (za != zb) return za < zb;
        return a->Serial() > b->Serial();
    });
    return hits;
}

Node* Engine::HitTestWorld(Vec2 worldPoint) {
    auto hits = HitTestWorldAll(worldPoint);
    return hits.empty() ? nullptr : hits.front();
}

Node* Engine::HitTest(Vec2 screenPoint) {
    if (Node* n = HitTestScreenSpace(screenPoint)) return n;
    Camera* cam = Camera::Main();
    if (!cam) return nullptr;
    return HitTestWorld(cam->ScreenToWorldPoint(screenPoint).xy());
}

}  // namespace engine
