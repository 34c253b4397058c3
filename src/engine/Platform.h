#pragma once
// What the engine needs from the machine: a clock, an event queue that can be waited
// on, a renderer, text rasterising, the persistent folder. The SDL layer implements it;
// nothing here names SDL, so the game's headers stay free of it.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Whether the game may start threads of its own: everywhere but a browser build made
// without them, where work meant for a thread is done in place.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

// A picture loaded on the renderer. Its pixels never change once it is made, so two draws
// of textures with the same Id draw the same picture (a new texture never reuses an Id,
// even where it takes the place of a freed one in memory).
class Texture {
public:
    Texture() : id_(NextId()) {}
    virtual ~Texture() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Lets go of what the renderer made from the picture to draw it faster (copies scaled
    // to the sizes it was drawn at); they are made again when needed.
    virtual void ReleaseCopies() {}
    // The bytes those copies hold.
    virtual std::size_t CopyBytes() const { return 0; }
    // A picture shown only for moments (the curtain fading over a scene change, a screen's
    // size in a few frames) is stretched as it is drawn: no copy of it is made, so that none
    // stands in memory beside the two scenes' pictures while one replaces the other.
    void DrawWithoutCopies() { withoutCopies_ = true; }
    bool DrawnWithoutCopies() const { return withoutCopies_; }
    std::uint64_t Id() const { return id_; }

private:
    bool withoutCopies_ = false;
    static std::uint64_t NextId() {
        static std::atomic<std::uint64_t> next{1};  // textures are also made on loading threads
        return next.fetch_add(1, std::memory_order_relaxed);
    }
    std::uint64_t id_;
};

// A font face at one pixel size.
class Font {
public:
    virtual ~Font() = default;
    virtual int PixelSize() const = 0;
    virtual int LineHeight() const = 0;
};

// How the lines of a text block line up with each other.
enum class TextAlign { Left, Center, Right };

// Keys the game reacts to; everything else arrives as text input.
enum class Key { Unknown, Back, Return, Backspace, Delete, Tab, Left, Right, Up, Down, Home, End };

// Modifier keys held with a key press (bit flags).
enum KeyModifier : int { KeyModNone = 0, KeyModCtrl = 1, KeyModShift = 2, KeyModAlt = 4 };

struct InputEvent {
    enum class Type {
        PointerDown,
        PointerUp,
        PointerMove,
        BackReleased,  // Escape or the phone's back key
        KeyDown,
        TextInput,
        Quit,        // window closed
        Background,  // the game goes to the background: a phone's home key, a minimised window
        Resized,
        Exposed,  // the window's picture was uncovered, shown again or lost: draw it again
    };
    Type type = Type::PointerMove;
    int pointerId = 0;  // 0 for the mouse, 1 + finger index for touches
    int button = 0;     // 0 left or touch, 1 right
    Vec2 position{};    // renderer output pixels, origin top-left
    Key key = Key::Unknown;
    // Key presses of letters and digits (tool shortcuts): the lower-case letter or the digit
    // of the key, whatever the layout's shift state; '+' and '-' for those keys and for a
    // notch of the mouse wheel (away, towards); 0 for other keys.
    char character = 0;
    int modifiers = KeyModNone;  // KeyModifier flags held with the key
    std::string text;
};

struct PlatformConfig {
    std::string title = "Game";
    std::string organisation = "game";
    std::string application = "game";
    int windowWidth = 540;  // in window points; 0 picks a size from the display
    int windowHeight = 960;
    bool headless = false;          // dummy video and audio drivers, software renderer
    bool softwareRenderer = false;  // also without headless
    // Where OpenGL is itself drawn by the CPU (Mesa's llvmpipe on a machine without a
    // graphics chip), a window is drawn by the software renderer straight into it: the same
    // picture for a fraction of the CPU (no rasteriser threads) and of the memory (no shader
    // compiler). True keeps OpenGL there anyway, to measure it.
    bool openglOnCpu = false;
    // Presents wait for the display where the renderer can (never headless). Benchmarks of
    // a frame's cost turn it off.
    bool vsync = true;
    std::filesystem::path saveDir;  // empty: the platform's preference folder
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual std::string Name() const = 0;
    // The size of the drawing surface in pixels (larger than the window on high-DPI).
    virtual RectI OutputSize() const = 0;

    virtual std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& file, std::string* error) = 0;
    // Pixels as 0xRRGGBBAA, rows from the top.
    virtual std::shared_ptr<Texture> CreateTexture(int w, int h, const std::vector<std::uint32_t>& rgba) = 0;
    virtual std::shared_ptr<Font> LoadFont(const std::filesystem::path& file, int pixelSize, std::string* error) = 0;
    // White text on transparent, lines broken at "\n" and, when wrapWidth > 0, at that width.
    virtual std::shared_ptr<Texture> RenderText(Font& font, std::string_view utf8, int wrapWidth,
                                                TextAlign align = TextAlign::Center) = 0;
    // The same text drawn as an outline of that many pixels around the glyphs (its picture
    // is larger by the outline on every side); null when the backend cannot.
    virtual std::shared_ptr<Texture> RenderTextOutline(Font& /*font*/, std::string_view /*utf8*/, int /*wrapWidth*/,
                                                       TextAlign /*align*/, int /*outlinePixels*/) {
        return nullptr;
    }
    // The width in pixels of one line of text.
    virtual int MeasureText(Font& font, std::string_view utf8) {
        auto t = RenderText(font, utf8, 0, TextAlign::Left);
        return t ? t->Width() : 0;
    }
    // A texture's pixels as 0xRRGGBBAA rows from the top (grey-scale and radial-fill
    // copies); false when the backend cannot read them.
    virtual bool ReadTexture(Texture& /*texture*/, std::vector<std::uint32_t>& /*rgba*/, int& /*w*/, int& /*h*/) {
        return false;
    }

    // Drawing only what changed: an output that keeps its pixels after Present (the
    // software renderer's surface) can be drawn over in part; where every frame starts anew
    // (OpenGL's swapped buffers) frames are drawn whole.
    virtual bool KeepsFrame() const { return false; }
    // How the next frame's Draw with these arguments will reach the output: `way` changes
    // when the way does (a copy scaled for the size made or let go), and `exactInClip` says
    // whether its pixels inside a clip are exactly those it gives without one (a picture
    // stretched as it is drawn is not: the clipped part is stretched on its own). Asked once
    // per draw before the frame begins; it also tells the renderer the draw is still on
    // screen, drawn or not.
    struct DrawPlan {
        std::uint32_t way = 0;
        bool exactInClip = true;
    };
    virtual DrawPlan PlanDraw(Texture& /*t*/, const Rect& /*src*/, const Rect& /*dst*/, float /*degrees*/,
                              bool /*flipX*/, bool /*flipY*/) {
        return {};
    }
    // Starts a frame drawn over the last one: nothing is cleared.
    virtual void BeginOver() {}
    // Sets r to c within the clip, replacing what is there (no blending).
    virtual void ClearRect(const RectI& r, Color c) { FillRect({float(r.x), float(r.y), float(r.w), float(r.h)}, c); }
    // Shows only these parts of the frame; the rest is as last shown.
    virtual void PresentRects(const std::vector<RectI>& /*rects*/) { Present(); }

    // One frame.
    virtual void Begin(Color clear) = 0;
    virtual void SetClip(const RectI* clip) = 0;  // null: no clip
    virtual void FillRect(const Rect& r, Color c) = 0;
    // src in texture pixels; dst in output pixels before rotation; rotation clockwise in
    // degrees about center (relative to dst's top-left).
    virtual void Draw(Texture& t, const Rect& src, const Rect& dst, float degrees, Vec2 center, bool flipX,
                      bool flipY, Color tint) = 0;
    // The frame drawn so far, as 0xRRGGBBAA rows from the top; before Present.
    virtual bool ReadPixels(std::vector<std::uint32_t>& rgba, int& w, int& h) = 0;
    virtual bool SavePng(const std::filesystem::path& file, std::string* error) = 0;
    virtual void Present() = 0;
};

class Platform {
public:
    virtual ~Platform() = default;
    virtual RenderBackend& Renderer() = 0;
    // Seconds on a monotonic clock.
    virtual double Now() const = 0;
    virtual void PollEvents(std::vector<InputEvent>& out) = 0;
    // Input or a wake-up waits to be polled (a loop that cannot sleep, in a browser, asks
    // before it does a frame).
    virtual bool HasPendingEvents() { return true; }
    // Sleeps until an event arrives, Wake is called or the timeout passes (negative:
    // no timeout).
    virtual void WaitForEvents(double timeoutSeconds) = 0;
    virtual void Sleep(double seconds) = 0;
    // Thread-safe: ends a WaitForEvents.
    virtual void Wake() = 0;
    virtual std::filesystem::path PersistentDataPath() const = 0;
    // The folder of the executable.
    virtual std::filesystem::path BasePath() const = 0;
    virtual void StartTextInput() = 0;
    virtual void StopTextInput() = 0;
    virtual bool Headless() const = 0;
    // The refresh rate of the display the window is on, frames a second; 0 when unknown.
    virtual int DisplayRefreshRate() const { return 0; }
    // The renderer says each present waits for the display's refresh (vsync).
    virtual bool PresentWaitsForDisplay() const { return false; }
};

}  // namespace engine
