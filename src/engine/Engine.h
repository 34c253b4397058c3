#pragma once
// The engine: owns the scene graph, the tweens, the routines, the dispatcher, the scenes,
// the resources, the stored settings and the platform, and runs the game loop.
//
// Each frame: posted calls run; pending Starts; input is delivered; every Update; the
// routines that are due; the tweens; deferred destruction; a requested scene change;
// then the frame is drawn. When nothing animates, no routine is due and no input comes,
// the loop sleeps until the next event or timer instead of spinning. In a window, a frame
// after such a sleep whose picture would be exactly the one on screen (a timer that changed
// nothing visible) is neither drawn nor presented; headless and fixed-step runs draw every
// frame.
//
//   auto platform = engine::sdl::CreatePlatform(config);
//   engine::Engine game(std::move(platform), engineConfig);
//   game.Scenes().Register("Start", [] { BuildStartScene(); });
//   game.Scenes().LoadScene("Start");
//   return game.Run({});

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Components.h"
#include "engine/Dispatcher.h"
#include "engine/FrameDamage.h"
#include "engine/FramePacer.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/Tween.h"
#include "utils/SingleInstance.h"

namespace engine {

struct EngineConfig {
    float designWidth = 1080;  // portrait design resolution, letterboxed into the window
    float designHeight = 1920;
    // How the design area meets a window of another shape (Screen.h).
    ScreenFit fit = ScreenFit::Letterbox;
    std::filesystem::path dataRoot = "data";
    // > 0: every frame advances exactly this many seconds, as fast as the machine allows
    // (headless runs, tests, demos). 0: frames follow the wall clock.
    double fixedStep = 0;
    int targetFrameRate = 60;
    Color letterbox = Color::Black();
};

struct RunOptions {
    long long maxFrames = -1;  // stop after this many frames
    double maxSeconds = -1;    // stop after this much game time (fixed step) or wall time
    std::filesystem::path screenshot;  // PNG of the last frame
    std::function<void()> onFirstFrame;  // after the first frame is on screen
};

class Engine : public Mahjong::SingleInstance<Engine> {
public:
    Engine(std::unique_ptr<Platform> platform, EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    World& GetWorld() { return world_; }
    TweenManager& Tweens() { return tweens_; }
    Routines& GetRoutines() { return routines_; }
    Dispatcher& GetDispatcher() { return dispatcher_; }
    SceneManager& Scenes() { return *scenes_; }
    Resources& GetResources() { return *resources_; }
    Settings& GetSettings() { return *settings_; }
    Input& GetInput() { return input_; }
    Platform& GetPlatform() { return *platform_; }
    const EngineConfig& Config() const { return config_; }

    // Time: the frame's elapsed game time (scaled), real time, totals and the frame rate.
    float DeltaTime() const { return delta_; }
    float UnscaledDeltaTime() const { return unscaled_delta_; }
    double Time() const { return game_time_; }
    double RealTime() const { return real_time_; }
    std::uint64_t FrameCount() const { return frame_; }
    float TimeScale() const { return time_scale_; }
    void SetTimeScale(float s) { time_scale_ = s < 0 ? 0 : s; }
    // The frame rate the game asks for. A real-time run never draws faster than the
    // display refreshes, whatever it asks (see FramePacer).
    int TargetFrameRate() const { return target_fps_; }
    void SetTargetFrameRate(int fps) { target_fps_ = fps; }
    const FramePacer& Pacer() const { return pacer_; }
    bool FixedStep() const { return config_.fixedStep > 0; }

    // Called once in a frame where the back key was released (the back-key stack
    // installs itself here); Input::BackReleased reports the same for polling.
    void SetBackKeyHandler(std::function<void()> handler) { back_handler_ = std::move(handler); }
    // Called when the game goes to the background (the phone may end it there without a
    // word): the one moment to keep what would otherwise be lost.
    // One handler at a time, set by its owner; clearing is the owner's, so an object going
    // away never takes a newer owner's handler with it.
    void SetBackgroundHandler(std::function<void()> handler, const void* owner) {
        background_handler_ = std::move(handler);
        background_owner_ = owner;
    }
    void ClearBackgroundHandler(const void* owner) {
        if (background_owner_ != owner) return;
        background_handler_ = nullptr;
        background_owner_ = nullptr;
    }
    bool HasBackgroundHandler() const { return static_cast<bool>(background_handler_); }

    // Asked when the window is closed: false keeps the game running (the scene asks the
    // player first and calls Quit itself). One at a time, cleared by its owner only.
    void SetQuitHandler(std::function<bool()> handler, const void* owner) {
        quit_handler_ = std::move(handler);
        quit_owner_ = owner;
    }
    void ClearQuitHandler(const void* owner) {
        if (quit_owner_ != owner) return;
        quit_handler_ = nullptr;
        quit_owner_ = nullptr;
    }

    // Ends the loop after the current frame.
    void Quit() { quit_ = true; }
    bool Quitting() const { return quit_; }

    // One frame of dt seconds (the fixed step when 0 and one is set).
    void Step(double dt = 0);
    void StepFrames(int frames);
    // Runs the frames until Quit or the options stop it; in a browser it hands the loop to
    // the page's animation frames and does not return.
    int Run(const RunOptions& options);
    // Nothing will change on its own: the loop may sleep until input or a timer.
    bool Idle() const;

    // Drawing (also used by tests and benchmarks).
    void Update(double dt);
    void Draw();
    // Draws and presents the frame unless its picture would be exactly the one this call
    // presented last: the same draw calls with the same textures, rectangles and colours
    // into an output of the same size, with no Draw and no exposed or resized window since.
    // Where the renderer keeps its output between frames, only the rectangles where the
    // picture may differ from the one on screen are drawn and shown (FrameDamage.h), so a
    // moving hand costs the pixels it covers. True when it drew.
    bool DrawIfChanged();
    // Output pixels the last DrawIfChanged drew: the whole output, a few rectangles, or 0.
    long long LastDrawnPixels() const { return drawn_pixels_; }
    // Draws the frame whole over the output and reads it, leaving what DrawIfChanged knows
    // of the screen as it is: a check that what it drew is exactly a whole redraw.
    bool ReadWholeRedraw(std::vector<std::uint32_t>& rgba, int& w, int& h);
    bool SaveScreenshot(const std::filesystem::path& file);
    bool ReadPixels(std::vector<std::uint32_t>& rgba, int& w, int& h);
    void Present();

    // Hit tests. Screen points: see Input.h; world points through the main camera.
    Node* HitTest(Vec2 screenPoint);
    Node* HitTestScreenSpace(Vec2 screenPoint);
    Node* HitTestWorld(Vec2 worldPoint);
    std::vector<Node*> HitTestWorldAll(Vec2 worldPoint);  // front to back

    // Queues input as if it came from the platform (tests, the demo player): delivered
    // at the next frame through the same path as real touches.
    void InjectEvent(const InputEvent& e) { injected_.push_back(e); }
    void InjectPointer(PointerEvent::Phase phase, Vec2 screenPoint, int pointerId = 0, int button = 0);
    void InjectBack();
    // As if the game went to the background, for tests.
    void InjectBackground();
    // A press and release at a world point seen through the main camera (false without one).
    bool InjectTapAtWorld(Vec2 worldPoint, int pointerId = 0);

private:
#if defined(__EMSCRIPTEN__)
    static void BrowserFrame(void* loop);
    int RunInBrowser(const RunOptions& options);
#endif
    struct DrawItem {
        float z;
        std::uint64_t serial;
        const Drawable* drawable;
        const Affine* world;
        Color color;
    };
    struct CanvasItem {
        Node* node;
        int sortOrder;
        std::size_t order;
        Color color;
    };
    void HandleEvents();
    void Deliver(PointerEvent& e);
    void DrawTo(RenderBackend& r);
    void CollectWorld(Node* node, Color parent);
    void DrawCanvas(RenderBackend& r, Node* node, Color parent);

    std::unique_ptr<Platform> platform_;
    EngineConfig config_;
    Dispatcher dispatcher_;
    World world_;
    TweenManager tweens_;
    Routines routines_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<SceneManager> scenes_;
    Input input_;
    std::vector<InputEvent> events_, injected_;
    struct Press {
        int pointerId;
        NodeRef target;
        Vec2 at;
    };
    std::vector<Press> presses_;
    std::vector<DrawItem> draw_items_;
    std::vector<CanvasItem> canvases_;
    std::shared_ptr<Texture> white_;
    std::function<void()> back_handler_;
    std::function<void()> background_handler_;
    const void* background_owner_ = nullptr;
    // The draw calls of the picture DrawIfChanged presented last (valid while shown_known_),
    // and those of the frame being checked.
    std::vector<DrawnCall> shown_calls_, next_calls_;
    std::vector<RectI> damage_;
    RectI shown_output_;
    bool shown_known_ = false;
    long long drawn_pixels_ = 0;
    FramePacer pacer_;
    // Scenes built as last seen, and the frame at which the resources are trimmed.
    std::uint64_t scenes_seen_ = 0, trim_frame_ = 0;

    float delta_ = 0, unscaled_delta_ = 0;
    double game_time_ = 0, real_time_ = 0;
    std::uint64_t frame_ = 0;
    float time_scale_ = 1;
    int target_fps_ = 60;
    bool quit_ = false;
    std::function<bool()> quit_handler_;
    const void* quit_owner_ = nullptr;
};

// Drawing helpers for drawables: maps the space being drawn (world or canvas units) to
// output pixels.
class DrawContext {
public:
    DrawContext(RenderBackend& backend, Texture* white, Vec2 center, float pixelsPerUnit)
        : backend_(backend), white_(white), center_(center), ppu_(pixelsPerUnit) {}
    RenderBackend& Backend() { return backend_; }
    float PixelsPerUnit() const { return ppu_; }
    Vec2 ToOutput(Vec2 p) const;
    // Draws src of texture (a solid colour when null) onto a rectangle of the node's
    // local space (x, y of the bottom-left corner, y up), placed by world.
    void DrawQuad(Texture* texture, const Rect& src, const Rect& local, const Affine& world, Color tint,
                  bool flipX = false, bool flipY = false);
    // Output pixels per local unit along the node's y axis (for text raster sizes).
    float LocalPixelScale(const Affine& world) const;

private:
    RenderBackend& backend_;
    Texture* white_;
    Vec2 center_;  // output pixel of the space's origin
    float ppu_;
};

}  // namespace engine
