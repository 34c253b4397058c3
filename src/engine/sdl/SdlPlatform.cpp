#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <map>
#include <set>
#include <tuple>
#include <thread>

#include "utils/Log.h"

#if defined(MAHJONG_HAVE_X11)
#include <X11/Xlib.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(MAHJONG_HAVE_LIBPNG)
#include <png.h>
#endif

namespace engine::sdl {

namespace {

// The renderer the user names (SDL_RENDER_DRIVER), or empty.
std::string RendererNamedByUser() {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return asked ? asked : "";
}

// Whether OpenGL in a window would be drawn by the CPU, told before any OpenGL is loaded
// (loading Mesa's CPU rasteriser alone costs tens of MB): an X server without direct
// rendering (Xvfb, a remote display) leaves Mesa nothing but llvmpipe.
bool GlWouldRunOnCpu() {
    if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE"); forced && *forced && std::strcmp(forced, "0") != 0)
        return true;
#if defined(MAHJONG_HAVE_X11)
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    int opcode = 0, event = 0, error = 0;
    bool chip = false;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"})
        chip = chip || XQueryExtension(display, extension, &opcode, &event, &error);
    XCloseDisplay(display);
    return !chip;
#else
    return false;
#endif
}

// Each live texture, so that the renderer can let go of the scaled copies nobody draws.
class SdlTexture;
using TextureSet = std::shared_ptr<std::set<SdlTexture*>>;

// A browser tab put behind another (or a phone's browser sent away) hides the page: the
// game's moment to keep what it would otherwise lose, as a minimised window is.
bool HiddenIsBackground(Uint8 windowEvent) {
#if defined(__EMSCRIPTEN__)
    return windowEvent == SDL_WINDOWEVENT_HIDDEN;
#else
    (void)windowEvent;
    return false;
#endif
}

// Rounds to the nearest step and clamps first: 0.5 gives 127.5 and so 128, while 1.2 gives 255.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// Textures and fonts may outlive the renderer (a sprite kept by a test); they free
// themselves only while it is alive.
using AliveToken = std::shared_ptr<bool>;

// One SDL texture with the tint it was last drawn with: colour and alpha modulation
// change only when a tint does, so untinted sprites keep the software renderer's fast path.
// A picture without an alpha channel is copied, not blended, while it is drawn opaque: the
// full-screen backgrounds cost either renderer a read of every pixel under them less.
struct ModulatedTexture {
    // The four bytes mirror what SDL holds for this texture and start at 255, SDL's own default.
    // Setting a colour or alpha on tex elsewhere would leave them stale, and the next Modulate
    // could skip a change that is needed.
    SDL_Texture* tex = nullptr;
    bool opaque = false;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    // Expects a newly made texture: the remembered tint is not reset here.
    void Init(SDL_Texture* t, bool isOpaque) {
        tex = t;
        opaque = isOpaque;
        SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    void Modulate(Uint8 nr, Uint8 ng, Uint8 nb, Uint8 na) {
        if (nr != r || ng != g || nb != b) {
            SDL_SetTextureColorMod(tex, nr, ng, nb);
            r = nr;
            g = ng;
            b = nb;
        }
        if (na != a) {
            // The blend mode changes only when alpha crosses 255. For an opaque picture, going
            // from 255 to 128 turns blending on, 128 to 64 leaves it alone, and 64 to 255 goes
            // back to plain copying.
            if (opaque && (na == 255) != (a == 255))
                SDL_SetTextureBlendMode(tex, na == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetTextureAlphaMod(tex, na);
            a = na;
        }
    }
};

class SdlTexture final : public Texture {
public:
    // readable: a streaming texture of the software renderer, whose pixels are the ones it
    // draws from and can be read in place to make pre-scaled copies (no second copy of the
    // picture is kept for them).
    SdlTexture(SDL_Texture* t, int w, int h, AliveToken alive, TextureSet live, bool readable, bool opaque = false)
        : w_(w), h_(h), alive_(std::move(alive)), live_(std::move(live)), readable_(readable) {
        main.Init(t, opaque);
        live_->insert(this);
    }
    ~SdlTexture() override {
        live_->erase(this);
        if (*alive_) {
            SDL_DestroyTexture(main.tex);
            for (auto& [key, copy] : scaled_)
                if (copy.texture.tex) SDL_DestroyTexture(copy.texture.tex);
        }
    }
    int Width() const override { return w_; }
    int Height() const override { return h_; }

    ModulatedTexture main;

    // The texture's own pixels, read in place (ARGB8888), while the returned surface lives;
    // null when they cannot be read so. Free it with EndReading.
    SDL_Surface* BeginReading() {
        if (!readable_ || !*alive_) return nullptr;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(main.tex, nullptr, &pixels, &pitch) != 0) return nullptr;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w_, h_, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
        if (!s) SDL_UnlockTexture(main.tex);
        return s;
    }
    void EndReading(SDL_Surface* s) {
        SDL_FreeSurface(s);
        SDL_UnlockTexture(main.tex);
    }
    long CopyPixels() const { return pixels_; }
    std::size_t CopyBytes() const override { return static_cast<std::size_t>(pixels_) * 4; }

    // The software renderer scales every pixel of every draw (several times slower than a
    // straight copy). A part of this texture drawn at the same other size for a few frames
    // in a row (a board fitted to the screen) gets a copy scaled once; sizes that change
    // every frame (a scaling tween) are drawn directly.
    ModulatedTexture* Scaled(SDL_Renderer* renderer, const SDL_Rect& src, int w, int h, std::uint64_t frame) {
        if (!readable_ || DrawnWithoutCopies() || w <= 0 || h <= 0 || static_cast<long>(w) * h > kMaxCopyPixels)
            return nullptr;
        const Key key{src.x, src.y, src.w, src.h, w, h};
        auto it = scaled_.find(key);
        if (it == scaled_.end()) {
            if (scaled_.size() >= kMaxCopies) DropUnused(frame, 0);
            it = scaled_.emplace(key, Copy{}).first;
        }
        Copy& c = it->second;
        if (c.texture.tex) {
            c.lastFrame = frame;
            return &c.texture;
        }
        if (c.lastFrame + 1 == frame) ++c.streak;
        else if (c.lastFrame != frame) c.streak = 1;
        c.lastFrame = frame;
        if (c.streak < kSteadyFrames) return nullptr;
        if (pixels_ + static_cast<long>(w) * h > kMaxCopyPixels) DropUnused(frame, 0);
        if (pixels_ + static_cast<long>(w) * h > kMaxCopyPixels) return nullptr;
        // Scaled straight into the copy's own pixels: the copy is never held twice.
        SDL_Texture* made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!made) return nullptr;
        bool stretched = false;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(made, nullptr, &pixels, &pitch) == 0) {
            SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
            SDL_Surface* source = out ? BeginReading() : nullptr;
            if (source) {
                SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
                SDL_Rect from = src;
                stretched = SDL_SoftStretchLinear(source, &from, out, nullptr) == 0;
                EndReading(source);
            }
            if (out) SDL_FreeSurface(out);
            SDL_UnlockTexture(made);
        }
        if (!stretched) {
            SDL_DestroyTexture(made);
            return nullptr;
        }
        c.texture.Init(made, main.opaque);
        c.pixels = static_cast<long>(w) * h;
        pixels_ += c.pixels;
        return &c.texture;
    }

    void ReleaseCopies() override {
        for (auto& [key, copy] : scaled_)
            if (copy.texture.tex && *alive_) SDL_DestroyTexture(copy.texture.tex);
        scaled_.clear();
        pixels_ = 0;
    }

    // Frees copies not drawn for a while.
    void DropUnused(std::uint64_t frame, std::uint64_t keepFrames) {
        for (auto it = scaled_.begin(); it != scaled_.end();) {
            // With keepFrames 0 in frame 20, an entry last drawn in frame 19 goes and one drawn in
            // frame 20 stays. Entries that never got a copy hold 0 pixels, so the subtraction is
            // right for them as well.
            if (it->second.lastFrame + keepFrames < frame) {
                if (it->second.texture.tex) SDL_DestroyTexture(it->second.texture.tex);
                pixels_ -= it->second.pixels;
                it = scaled_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    static constexpr std::size_t kMaxCopies = 64;
    static constexpr long kMaxCopyPixels = 2048L * 2048L;  // 16 MB of copies per texture
    static constexpr int kSteadyFrames = 3;
    struct Key {
        int x, y, w, h, dw, dh;
        // Every field has to take part in the order. If one were left out, two different parts or
        // sizes would count as equal and share a copy.
        bool operator<(const Key& o) const {
            return std::tie(x, y, w, h, dw, dh) < std::tie(o.x, o.y, o.w, o.h, o.dw, o.dh);
        }
    };
    struct Copy {
        ModulatedTexture texture;
        std::uint64_t lastFrame = 0;
        int streak = 0;
        long pixels = 0;
    };
    long pixels_ = 0;
    int w_, h_;
    AliveToken alive_;
    TextureSet live_;
    bool readable_;
    std::map<Key, Copy> scaled_;
};

class SdlFont final : public Font {
public:
    SdlFont(TTF_Font* f, int px, AliveToken alive) : font(f), px_(px), alive_(std::move(alive)) {}
    ~SdlFont() override {
        // Closing a font needs SDL_ttf running. The platform clears the flag before it calls
        // TTF_Quit, so a font that lives longer leaves the handle alone.
        if (*alive_) TTF_CloseFont(font);
    }
    int PixelSize() const override { return px_; }
    int LineHeight() const override { return TTF_FontLineSkip(font); }
    TTF_Font* font;

private:
    int px_;
    AliveToken alive_;
};

class SdlRenderer final : public RenderBackend {
public:
    SdlRenderer(SDL_Renderer* renderer, AliveToken alive) : renderer_(renderer), alive_(std::move(alive)) {
        SDL_RendererInfo info;
        // If the query fails the renderer counts as not software: textures keep no pixels and no
        // scaled copies are tried.
        if (SDL_GetRendererInfo(renderer_, &info) == 0) {
            name_ = info.name;
            software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        }
    }
    std::string Name() const override { return name_; }

    RectI OutputSize() const override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return {0, 0, w, h};
    }

    std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& file, std::string* error) override {
#if defined(MAHJONG_HAVE_LIBPNG)
        if (software_)
            if (auto t = LoadPngInPlace(file)) return t;
#endif
        SDL_Surface* s = IMG_Load(file.string().c_str());
        if (!s) {
            if (error) *error = IMG_GetError();
            return nullptr;
        }
        auto t = FromSurface(s, error);
        SDL_FreeSurface(s);
        return t;
    }

    std::shared_ptr<Texture> CreateTexture(int w, int h, const std::vector<std::uint32_t>& rgba) override {
        if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return nullptr;
        // ARGB8888 is the software renderer's own surface format: blits stay on its fast path.
        std::vector<std::uint32_t> argb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (std::size_t i = 0; i < argb.size(); ++i) argb[i] = (rgba[i] >> 8) | (rgba[i] << 24);
        // The software renderer's streaming textures are read in place for scaled copies.
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) return nullptr;
        SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
        return std::make_shared<SdlTexture>(t, w, h, alive_, live_, software_);
    }

    std::shared_ptr<Font> LoadFont(const std::filesystem::path& file, int px, std::string* error) override {
        TTF_Font* f = TTF_OpenFont(file.string().c_str(), px);
        if (!f) {
            if (error) *error = TTF_GetError();
            return nullptr;
        }
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        return std::make_shared<SdlFont>(f, px, alive_);
    }

    std::shared_ptr<Texture> RenderText(Font& font, std::string_view utf8, int wrapWidth, TextAlign align) override {
        // A string_view need not end in a zero, and SDL_ttf reads up to one.
        const std::string text(utf8);
        TTF_Font* f = static_cast<SdlFont&>(font).font;
        // Alignment is stored in the font, so it is set on each call and nothing is left over from
        // the previous text.
        TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
        // Drawn in white because a tint multiplies the texture's colours: one texture can then be
        // shown in whatever colour Draw is given. A wrap width of 0, which negative values become,
        // breaks lines only at newlines.
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(),
                                                        SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(std::max(0, wrapWidth)));
        if (!s) return nullptr;
        auto t = FromSurface(s, nullptr);
        SDL_FreeSurface(s);
        return t;
    }

    std::shared_ptr<Texture> RenderTextOutline(Font& font, std::string_view utf8, int wrapWidth, TextAlign align,
                                               int outline) override {
        TTF_Font* f = static_cast<SdlFont&>(font).font;
        if (outline <= 0) return RenderText(font, utf8, wrapWidth, align);
        TTF_SetFontOutline(f, outline);
        auto t = RenderText(font, utf8, wrapWidth, align);
        // The outline belongs to the font, not to the call. It is taken off even when rendering
        // failed, or later plain text and measurements would include it.
        TTF_SetFontOutline(f, 0);
        return t;
    }

    int MeasureText(Font& font, std::string_view utf8) override {
        const std::string text(utf8);
        int w = 0, h = 0;
        // A failure gives 0, the same as text without width. The text is measured as one line,
        // with no wrapping.
        if (TTF_SizeUTF8(static_cast<SdlFont&>(font).font, text.c_str(), &w, &h) != 0) return 0;
        return w;
    }

    bool ReadTexture(Texture& texture, std::vector<std::uint32_t>& rgba, int& w, int& h) override {
        auto& t = static_cast<SdlTexture&>(texture);
        w = t.Width();
        h = t.Height();
        rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        if (SDL_Surface* src = t.BeginReading()) {
            const bool ok = SDL_ConvertPixels(w, h, src->format->format, src->pixels, src->pitch,
                                              SDL_PIXELFORMAT_RGBA8888, rgba.data(), w * 4) == 0;
            t.EndReading(src);
            return ok;
        }
        // Without a copy in memory the texture is drawn onto a target and read back.
        SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!target) return false;
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        bool ok = SDL_SetRenderTarget(renderer_, target) == 0;
        if (ok) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderClear(renderer_);
            t.main.Modulate(255, 255, 255, 255);
            SDL_SetTextureBlendMode(t.main.tex, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer_, t.main.tex, nullptr, nullptr);
            SDL_SetTextureBlendMode(t.main.tex, t.main.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA8888, rgba.data(), w * 4) == 0;
        }
        SDL_SetRenderTarget(renderer_, previous);
        SDL_DestroyTexture(target);
        return ok;
    }

    // The software renderer draws into the window's own surface (or a surface headless),
    // which holds the frame until it is drawn over.
    bool KeepsFrame() const override { return software_; }

    DrawPlan PlanDraw(Texture& texture, const Rect& src, const Rect& dst, float degrees, bool flipX,
                      bool flipY) override {
        if (!software_ || degrees != 0 || flipX || flipY) return {};  // turned: made whole, then copied unscaled
        const SDL_Rect s{static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.w),
                         static_cast<int>(src.h)};
        const int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
        if (w == s.w && h == s.h) return {};
        // The copy is kept (or made) for the frame about to begin, as Draw will ask for it.
        if (static_cast<SdlTexture&>(texture).Scaled(renderer_, s, w, h, frame_ + 1)) return {1, true};
        return {2, false};  // stretched as it is drawn: a clip would stretch its part alone
    }

    void BeginOver() override {
        NextFrame();
        SDL_RenderSetClipRect(renderer_, nullptr);
    }

    void ClearRect(const RectI& r, Color c) override {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
        const SDL_Rect sr{r.x, r.y, r.w, r.h};
        SDL_RenderFillRect(renderer_, &sr);
    }

    void Begin(Color clear) override {
        NextFrame();
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderClear(renderer_);
    }

    void SetClip(const RectI* clip) override {
        if (!clip) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            return;
        }
        const SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
        SDL_RenderSetClipRect(renderer_, &r);
    }

    void FillRect(const Rect& r, Color c) override {
        const Uint8 a = ToByte(c.a);
        // Decided on the rounded byte, not the float: an alpha of 0.999 rounds to 255 and is
        // written without blending.
        SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), a);
        const SDL_FRect fr{r.x, r.y, r.w, r.h};
        SDL_RenderFillRectF(renderer_, &fr);
    }

    void Draw(Texture& texture, const Rect& src, const Rect& dst, float degrees, Vec2 center, bool flipX, bool flipY,
              Color tint) override {
        auto& t = static_cast<SdlTexture&>(texture);
        // The source is cut down to whole pixels, while the destination keeps its fractions so
        // that slow movement stays smooth.
        const SDL_Rect s{static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.w),
                         static_cast<int>(src.h)};
        const SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
        if (degrees == 0 && !flipX && !flipY) {
            const int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
            // Sizes are compared after rounding. A part 100 wide drawn 80.4 wide asks for a copy
            // of 80; drawn 100.3 wide it still counts as 100 and needs none. With no copy yet,
            // drawing falls through to the main texture.
            if (software_ && (w != s.w || h != s.h)) {
                if (ModulatedTexture* copy = t.Scaled(renderer_, s, w, h, frame_)) {
                    copy->Modulate(ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a));
                    // The copy holds just the part named by s, so all of it is drawn.
                    const SDL_Rect whole{0, 0, w, h};
                    SDL_RenderCopyF(renderer_, copy->tex, &whole, &d);
                    return;
                }
            }
            t.main.Modulate(ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a));
            SDL_RenderCopyF(renderer_, t.main.tex, &s, &d);
            return;
        }
        t.main.Modulate(ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a));
        // The point is measured from the destination's top left corner, not from the window's.
        // Turned or flipped pictures come straight from the main texture and never use a scaled
        // copy.
        const SDL_FPoint c{center.x, center.y};
        const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(renderer_, t.main.tex, &s, &d, degrees, &c, static_cast<SDL_RendererFlip>(flip));
    }

    bool ReadPixels(std::vector<std::uint32_t>& rgba, int& w, int& h) override {
        const RectI out = OutputSize();
        w = out.w;
        h = out.h;
        rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        // The clip is not put back, so a caller still in the middle of a frame has to set it
        // again. The pixels come out in the same RGBA layout that CreateTexture takes.
        SDL_RenderSetClipRect(renderer_, nullptr);
        return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA8888, rgba.data(), w * 4) == 0;
    }

    bool SavePng(const std::filesystem::path& file, std::string* error) override {
        std::vector<std::uint32_t> px;
        int w = 0, h = 0;
        if (!ReadPixels(px, w, h)) {
            if (error) *error = SDL_GetError();
            return false;
        }
        // The surface only borrows px, so px has to stay unchanged in place until the surface is
        // freed.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA8888);
        if (!s) {
            if (error) *error = SDL_GetError();
            return false;
        }
        // Written beside the target and renamed, so a reader never sees half a picture.
        std::filesystem::path temp = file;
        // "shot.png" is first written as "shot.png.part". Staying in the same folder keeps the
        // rename within one file system.
        temp += ".part";
        const bool ok = IMG_SavePNG(s, temp.string().c_str()) == 0;
        SDL_FreeSurface(s);
        std::error_code ec;
        if (!ok) {
            if (error) *error = IMG_GetError();
            std::filesystem::remove(temp, ec);
            return false;
        }
        std::filesystem::rename(temp, file, ec);
        if (ec) {
            // The message is taken first because the remove below writes its own result into ec.
            if (error) *error = ec.message();
            std::filesystem::remove(temp, ec);
            return false;
        }
        return true;
    }

    void Present() override { SDL_RenderPresent(renderer_); }

    // The software renderer's present copies its whole surface to the window; only the
    // parts drawn over are copied here.
    void PresentRects(const std::vector<RectI>& rects) override {
        SDL_Window* window = software_ ? SDL_RenderGetWindow(renderer_) : nullptr;
        if (!window || rects.empty()) {
            Present();
            return;
        }
        SDL_RenderFlush(renderer_);
        std::vector<SDL_Rect> parts;
        parts.reserve(rects.size());
        for (const RectI& r : rects) parts.push_back({r.x, r.y, r.w, r.h});
        if (SDL_UpdateWindowSurfaceRects(window, parts.data(), static_cast<int>(parts.size())) != 0) Present();
    }

private:
    void NextFrame() {
        ++frame_;
        // A copy scaled for a picture that is no longer drawn at that size (a splash, the
        // scene before) is let go within a quarter of a second of frames.
        if (frame_ % kCopyCheckFrames == 0)
            for (SdlTexture* t : *live_)
                if (t->CopyPixels() > 0) t->DropUnused(frame_, kCopyCheckFrames);
    }

#if defined(MAHJONG_HAVE_LIBPNG)
    // A PNG decoded straight into the software renderer's streaming texture, whose pixels
    // are ARGB8888 (B, G, R, A bytes in memory): loading the picture never holds it twice.
    // Null when the file is not a PNG this can read; SDL_image then tries it (and says why).
    std::shared_ptr<Texture> LoadPngInPlace(const std::filesystem::path& file) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, file.string().c_str())) return nullptr;
        const bool opaque = (image.format & PNG_FORMAT_FLAG_ALPHA) == 0;
        // Colour maps and 16-bit channels are left to SDL_image, which reads them as they are.
        if ((image.format & (PNG_FORMAT_FLAG_COLORMAP | PNG_FORMAT_FLAG_LINEAR)) != 0 || image.width == 0 ||
            image.height == 0 || image.width > 16384 || image.height > 16384) {
            png_image_free(&image);
            return nullptr;
        }
        image.format = PNG_FORMAT_BGRA;
        const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        void* pixels = nullptr;
        int pitch = 0;
        bool ok = t && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0;
        if (ok) {
            ok = png_image_finish_read(&image, nullptr, pixels, pitch, nullptr) != 0;
            SDL_UnlockTexture(t);
        }
        png_image_free(&image);
        if (!ok) {
            if (t) SDL_DestroyTexture(t);
            return nullptr;
        }
        return std::make_shared<SdlTexture>(t, w, h, alive_, live_, true, opaque);
    }
#endif

    // s belongs to the caller, who frees it after; its pixels may be rewritten here.
    std::shared_ptr<Texture> FromSurface(SDL_Surface* s, std::string* error) {
        const bool opaque = s->format->Amask == 0 && SDL_HasColorKey(s) == SDL_FALSE;
        // The software renderer's streaming texture gets the picture converted straight into
        // its pixels: loading holds the decoded picture and the texture, nothing between.
        if (software_ && !SDL_ISPIXELFORMAT_INDEXED(s->format->format) && SDL_HasColorKey(s) == SDL_FALSE) {
            SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s->w,
                                               s->h);
            void* pixels = nullptr;
            int pitch = 0;
            if (t && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
                const bool ok = SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch,
                                                  SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
                SDL_UnlockTexture(t);
                if (ok) return std::make_shared<SdlTexture>(t, s->w, s->h, alive_, live_, true, opaque);
            }
            if (error) *error = SDL_GetError();
            if (t) SDL_DestroyTexture(t);
            return nullptr;
        }
        // Pictures and text become ARGB8888, the format the software renderer blits fastest
        // (about ten times faster than from RGBA8888) and native to the OpenGL one. A PNG
        // with alpha comes as RGBA8888 in memory: its red and blue bytes swap places where
        // they are, so that loading an atlas holds two copies of it at most (the decoded
        // picture and the renderer's), not three.
        SDL_Surface* converted = nullptr;
        if (s->format->format == SDL_PIXELFORMAT_ABGR8888 && SDL_LockSurface(s) == 0) {
            for (int y = 0; y < s->h; ++y) {
                auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
                for (int x = 0; x < s->w; ++x) {
                    const Uint32 p = row[x];
                    row[x] = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
                }
            }
            SDL_UnlockSurface(s);
            converted = SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->w, s->h, 32, s->pitch,
                                                           SDL_PIXELFORMAT_ARGB8888);
        } else if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
            converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        }
        if (converted) s = converted;
        const int w = s->w, h = s->h;
        // The software renderer gets a streaming texture, whose pixels (its only copy of the
        // picture) are read in place when a scaled copy is made.
        const bool readable = software_ && s->format->format == SDL_PIXELFORMAT_ARGB8888 &&
                              SDL_HasColorKey(s) == SDL_FALSE;
        SDL_Texture* t = nullptr;
        if (readable) {
            t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
            if (t && SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch) != 0) {
                SDL_DestroyTexture(t);
                t = nullptr;
            }
        } else {
            t = SDL_CreateTextureFromSurface(renderer_, s);
        }
        if (!t && error) *error = SDL_GetError();
        if (converted) SDL_FreeSurface(converted);
        if (!t) return nullptr;
        return std::make_shared<SdlTexture>(t, w, h, alive_, live_, readable, opaque);
    }

    static constexpr std::uint64_t kCopyCheckFrames = 15;
    SDL_Renderer* renderer_;
    AliveToken alive_;
    TextureSet live_ = std::make_shared<std::set<SdlTexture*>>();
    std::string name_ = "unknown";
    bool software_ = false;
    std::uint64_t frame_ = 0;
};

// Letters and digits come back as Unknown on purpose of the split with Translate, which passes
// them on as characters.
Key MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        default: return Key::Unknown;
    }
}

class SdlPlatform final : public Platform {
public:
    SdlPlatform(const PlatformConfig& config) : config_(config) {}

    bool Init(std::string* error) {
        if (config_.headless) {
            // Hints, not the environment: they end with this platform (SDL_Quit clears
            // them), so a window made after it is a real one again.
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        }
        // Touches are touches and the mouse is the mouse: no synthesised doubles.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            if (error) *error = std::string("SDL_Init: ") + SDL_GetError();
            return false;
        }
        sdl_started_ = true;
        if (!config_.headless) {
            const char* driver = SDL_GetCurrentVideoDriver();
            const std::string why = InvisibleDisplayReason(driver ? driver : "", AskedVideoDriver());
            if (!why.empty()) {
                if (error) *error = why;
                return false;
            }
        }
        int w = config_.windowWidth, h = config_.windowHeight;
        if (w <= 0 || h <= 0) {
            SDL_Rect usable{0, 0, 540, 960};
            if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 540, 1000};
            h = std::max(480, static_cast<int>(usable.h * 0.9)) / 16 * 16;  // exactly 9:16
            w = h * 9 / 16;
        }
        const std::string named = RendererNamedByUser();
        const bool asked = config_.headless || config_.softwareRenderer || NamesSoftwareRenderer(named);
        // The display is asked only where its answer could matter.
        const bool glOnCpu = !asked && named.empty() && !config_.openglOnCpu && GlWouldRunOnCpu();
        const bool software =
            DrawsInSoftware(config_.headless, config_.softwareRenderer, config_.openglOnCpu, named, glOnCpu);
        if (glOnCpu)
            Mahjong::Log::Info("this display draws OpenGL on the CPU: drawing in software straight into the window");
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (config_.headless) flags |= SDL_WINDOW_HIDDEN;
        // Made for OpenGL from the start: a plain window would be destroyed and made again
        // by the OpenGL renderer, and the player would see it appear twice.
        bool software_only = software;
        if (!software) flags |= SDL_WINDOW_OPENGL;
        window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window_ && !software) {
            // A video driver without OpenGL (the dummy driver, a bare framebuffer) still
            // gets a window, drawn in software.
            Mahjong::Log::Info(std::string("no OpenGL window, drawing in software: ") + SDL_GetError());
            software_only = true;
            window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       flags & ~static_cast<Uint32>(SDL_WINDOW_OPENGL));
        }
        if (!window_) {
            if (error) *error = std::string("SDL_CreateWindow: ") + SDL_GetError();
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 180, 320);
        if (!software_only) {
            const Uint32 rf = SDL_RENDERER_ACCELERATED | (config_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
            renderer_ = SDL_CreateRenderer(window_, -1, rf);
            if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
            if (!renderer_)
                Mahjong::Log::Info(std::string("no OpenGL renderer, drawing in software: ") + SDL_GetError());
            const std::string rasteriser = renderer_ ? CpuRasteriser() : "";
            if (!rasteriser.empty() && !config_.openglOnCpu && RendererNamedByUser().empty()) {
                Mahjong::Log::Info("OpenGL is drawn by the CPU here (" + rasteriser +
                                   "): drawing in software straight into the window");
                SDL_DestroyRenderer(renderer_);
                renderer_ = nullptr;
            }
        }
        // The software renderer's picture goes to the window as it is, not through an
        // OpenGL texture (SDL's default), which would start a rasteriser for one copy a frame.
        if (!renderer_ && !config_.headless) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            if (error) *error = std::string("SDL_CreateRenderer: ") + SDL_GetError();
            return false;
        }
        SDL_RendererInfo info;
        // The software renderer's presents never wait for the display, whatever it says.
        if (SDL_GetRendererInfo(renderer_, &info) == 0)
            vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
        ReadRefreshRate();
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
            if (error) *error = std::string("IMG_Init: ") + IMG_GetError();
            return false;
        }
        img_started_ = true;
        if (TTF_Init() != 0) {
            if (error) *error = std::string("TTF_Init: ") + TTF_GetError();
            return false;
        }
        ttf_started_ = true;
        wake_event_ = SDL_RegisterEvents(1);
        alive_ = std::make_shared<bool>(true);
        backend_ = std::make_unique<SdlRenderer>(renderer_, alive_);
        return true;
    }

    ~SdlPlatform() override {
        // The flag falls first, so textures and fonts still held elsewhere know that SDL's side is
        // going. After that each thing is destroyed before what it depends on: backend, renderer,
        // window, the libraries, and SDL itself.
        if (alive_) *alive_ = false;
        backend_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (ttf_started_) TTF_Quit();
        if (img_started_) IMG_Quit();
        if (sdl_started_) SDL_Quit();
    }

    // Valid only after a successful Init, since backend_ is null until then; CreatePlatform hands
    // out no other kind.
    RenderBackend& Renderer() override { return *backend_; }

    // Seconds from an arbitrary starting point, so only the difference between two readings has a
    // meaning.
    double Now() const override {
        return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    }

    // Adds to the end of out without clearing it, and empties SDL's queue.
    void PollEvents(std::vector<InputEvent>& out) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Translate(e, out);
    }

    // Only looks: the events stay queued for PollEvents. Without the pump, input that the system
    // holds but SDL has not collected would be missed.
    bool HasPendingEvents() override {
        SDL_PumpEvents();
        return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
    }

    // Returns when an event arrives but leaves it in the queue, as the null argument asks. A
    // negative timeout waits without limit, and zero returns immediately.
    void WaitForEvents(double timeout) override {
        if (timeout < 0) {
            SDL_WaitEvent(nullptr);
            return;
        }
        // Rounded up so that a short wait is still a wait: 0.0004 s becomes 1 ms, where rounding
        // down would give 0 and keep the caller spinning.
        const int ms = static_cast<int>(std::ceil(timeout * 1000.0));
        if (ms <= 0) return;
        SDL_WaitEventTimeout(nullptr, ms);
    }

    // Unlike WaitForEvents, this is not cut short by input or by Wake.
    void Sleep(double seconds) override {
        if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }

    // Lets another thread end WaitForEvents. Translate has no case for this event type, so it
    // wakes the loop without producing any input.
    void Wake() override {
        if (wake_event_ == static_cast<Uint32>(-1)) return;
        SDL_Event e{};
        e.type = wake_event_;
        SDL_PushEvent(&e);  // thread-safe
    }

    std::filesystem::path PersistentDataPath() const override {
        std::error_code ec;
        // A configured folder wins over the system's choice. A failure to create it is not
        // reported here; the path is returned all the same.
        if (!config_.saveDir.empty()) {
            std::filesystem::create_directories(config_.saveDir, ec);
            return config_.saveDir;
        }
        // SDL creates the folder and returns a string that must go back through SDL_free. When it
        // has none to offer, the current folder is used.
        char* p = SDL_GetPrefPath(config_.organisation.c_str(), config_.application.c_str());
        std::filesystem::path out = p ? std::filesystem::path(p) : std::filesystem::current_path(ec);
        if (p) SDL_free(p);
        return out;
    }

    std::filesystem::path BasePath() const override {
        char* p = SDL_GetBasePath();
        std::filesystem::path out = p ? std::filesystem::path(p) : std::filesystem::path(".");
        if (p) SDL_free(p);
        return out;
    }

    void StartTextInput() override { SDL_StartTextInput(); }
    void StopTextInput() override { SDL_StopTextInput(); }
    bool Headless() const override { return config_.headless; }
    int DisplayRefreshRate() const override { return refresh_; }
    bool PresentWaitsForDisplay() const override { return vsync_; }

private:
    // The name of the OpenGL renderer when it rasterises on the CPU; empty for a graphics
    // chip (or when it cannot tell).
    std::string CpuRasteriser() const {
        SDL_RendererInfo info;
        // Six letters match both "opengl" and "opengles2". Other renderers, such as Direct3D, have
        // no OpenGL name to ask for.
        if (SDL_GetRendererInfo(renderer_, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return "";
        using GetString = const unsigned char* (*)(unsigned int);
        // Looked up at run time, so the program does not have to link against OpenGL itself.
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        constexpr unsigned int kGlRenderer = 0x1F01;
        const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
        if (!name) return "";
        std::string text(reinterpret_cast<const char*>(name));
        std::string lower = text;
        // Only the comparison ignores case; the log gets the name as the driver wrote it. The
        // unsigned char matters because tolower is undefined for negative values.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        for (const char* cpu : {"llvmpipe", "softpipe", "software rasterizer", "swrast"})
            if (lower.find(cpu) != std::string::npos) return text;
        return "";
    }

    // The display the window is on may change (moved, or the mode set again).
    void ReadRefreshRate() {
        SDL_DisplayMode mode{};
        refresh_ = !config_.headless && SDL_GetWindowDisplayMode(window_, &mode) == 0 ? std::max(0, mode.refresh_rate)
                                                                                      : 0;
        // SDL_GetWindowDisplayMode gives the fullscreen mode; a window shows at the desktop's.
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (!config_.headless && display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
            mode.refresh_rate > 0)
            refresh_ = mode.refresh_rate;
    }

    // Window points to output pixels (they differ on high-DPI screens).
    Vec2 ToOutput(int x, int y) const {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        // In a window 540 points wide with 1080 output pixels, x 270 becomes 540. The floor of 1
        // avoids dividing by zero when the window has no size.
        return {float(x) * float(ow) / float(std::max(1, ww)), float(y) * float(oh) / float(std::max(1, wh))};
    }

    // Gives each finger the lowest free number from 1 up, as 0 is the mouse. Fingers A and B get 1
    // and 2; when A lifts, the next finger gets 1 while B keeps 2 until it lifts.
    int FingerSlot(SDL_FingerID id, bool release) {
        auto it = fingers_.find(id);
        int slot;
        if (it != fingers_.end()) {
            slot = it->second;
        } else {
            slot = 1;
            auto taken = [this](int candidate) {
                for (auto& entry : fingers_)
                    if (entry.second == candidate) return true;
                return false;
            };
            while (taken(slot)) ++slot;
            fingers_[id] = slot;
        }
        // The number is freed but still returned, so the lifting event carries the same id as the
        // press did.
        if (release) fingers_.erase(id);
        return slot;
    }

    void Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
        InputEvent ev;
        switch (e.type) {
            case SDL_QUIT:
                ev.type = InputEvent::Type::Quit;
                out.push_back(ev);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN)
                    ReadRefreshRate();
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    ev.type = InputEvent::Type::Quit;
                    out.push_back(ev);
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || HiddenIsBackground(e.window.event)) {
                    ev.type = InputEvent::Type::Background;
                    out.push_back(ev);
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                           e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    ev.type = InputEvent::Type::Resized;
                    out.push_back(ev);
                } else if (e.window.event != SDL_WINDOWEVENT_ENTER && e.window.event != SDL_WINDOWEVENT_LEAVE) {
                    // Uncovered, shown, restored, moved to another display...: an idle game
                    // that kept its last picture on screen draws it again.
                    ev.type = InputEvent::Type::Exposed;
                    out.push_back(ev);
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                ev.type = InputEvent::Type::Background;
                out.push_back(ev);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
            case SDL_APP_DIDENTERFOREGROUND:
                ev.type = InputEvent::Type::Exposed;
                out.push_back(ev);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
                ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
                ev.pointerId = 0;
                ev.button = e.button.button == SDL_BUTTON_LEFT ? 0 : 1;
                ev.position = ToOutput(e.button.x, e.button.y);
                out.push_back(ev);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                ev.type = InputEvent::Type::PointerMove;
                ev.position = ToOutput(e.motion.x, e.motion.y);
                out.push_back(ev);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                ev.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                          : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                   : InputEvent::Type::PointerMove;
                ev.pointerId = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERUP);
                int ow = 1, oh = 1;
                SDL_GetRendererOutputSize(renderer_, &ow, &oh);
                ev.position = {e.tfinger.x * float(ow), e.tfinger.y * float(oh)};
                out.push_back(ev);
                break;
            }
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                    ev.type = InputEvent::Type::BackReleased;
                    out.push_back(ev);
                }
                break;
            case SDL_KEYDOWN: {
                const Key k = MapKey(e.key.keysym.sym);
                const SDL_Keycode sym = e.key.keysym.sym;
                if (sym >= SDLK_a && sym <= SDLK_z) ev.character = static_cast<char>('a' + (sym - SDLK_a));
                if (sym >= SDLK_0 && sym <= SDLK_9) ev.character = static_cast<char>('0' + (sym - SDLK_0));
                if (sym == SDLK_PLUS || sym == SDLK_EQUALS || sym == SDLK_KP_PLUS) ev.character = '+';
                if (sym == SDLK_MINUS || sym == SDLK_KP_MINUS) ev.character = '-';
                if (k == Key::Unknown && ev.character == 0) break;
                const Uint16 mod = e.key.keysym.mod;
                if (mod & (KMOD_CTRL | KMOD_GUI)) ev.modifiers |= KeyModCtrl;
                if (mod & KMOD_SHIFT) ev.modifiers |= KeyModShift;
                if (mod & KMOD_ALT) ev.modifiers |= KeyModAlt;
                ev.type = InputEvent::Type::KeyDown;
                ev.key = k;
                out.push_back(ev);
                break;
            }
            case SDL_MOUSEWHEEL: {
                // A notch of the wheel comes as the key '+' (away from the user) or '-'
                // (towards), with the modifiers held: Ctrl and the wheel zoom where keys do.
                const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                if (notches == 0) break;
                const Uint16 mod = SDL_GetModState();
                if (mod & (KMOD_CTRL | KMOD_GUI)) ev.modifiers |= KeyModCtrl;
                if (mod & KMOD_SHIFT) ev.modifiers |= KeyModShift;
                if (mod & KMOD_ALT) ev.modifiers |= KeyModAlt;
                ev.type = InputEvent::Type::KeyDown;
                ev.character = notches > 0 ? '+' : '-';
                for (int i = 0; i < std::abs(notches) && i < 10; ++i) out.push_back(ev);
                break;
            }
            case SDL_TEXTINPUT:
                ev.type = InputEvent::Type::TextInput;
                ev.text = e.text.text;
                out.push_back(ev);
                break;
            default: break;
        }
    }

    PlatformConfig config_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> backend_;
    AliveToken alive_;
    Uint32 wake_event_ = static_cast<Uint32>(-1);
    bool sdl_started_ = false, img_started_ = false, ttf_started_ = false;
    bool vsync_ = false;
    int refresh_ = 0;
    // Only fingers now touching the screen, each with a different number; FingerSlot is the one
    // place that changes it.
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace

bool NamesSoftwareRenderer(std::string_view named) {
    constexpr std::string_view kSoftware = "software";
    return named.size() == kSoftware.size() &&
           std::equal(named.begin(), named.end(), kSoftware.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool DrawsInSoftware(bool headless, bool softwareRenderer, bool openglOnCpu, std::string_view namedRenderer,
                     bool glOnCpu) {
    if (headless || softwareRenderer || NamesSoftwareRenderer(namedRenderer)) return true;
    if (!namedRenderer.empty() || openglOnCpu) return false;
    return glOnCpu;
}

namespace {
bool ScreenlessDriver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}
}  // namespace

std::string InvisibleDisplayReason(std::string_view driver, std::string_view askedDriver) {
    if (!askedDriver.empty() || !ScreenlessDriver(driver)) return {};
    return "there is no display to open the game's window on (SDL fell back to its \"" + std::string(driver) +
           "\" video driver); start it from a desktop, or run it with --headless";
}

bool MayShowMessageBox(bool headless, std::string_view askedDriver) {
    return !headless && !ScreenlessDriver(askedDriver);
}

std::string AskedVideoDriver() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked ? asked : "";
}

void ShowStartError(const std::string& title, const std::string& message, bool box) {
    std::fprintf(stderr, "mahjong: %s\n", message.c_str());
    std::fflush(stderr);
    if (!box) return;
    // Before or after SDL_Init, with or without a window; without a display it only fails.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

std::unique_ptr<Platform> CreatePlatform(const PlatformConfig& config, std::string* error) {
#if defined(__GLIBC__)
    // Pictures (a background is several MB) are mapped on their own and given back to the
    // system when freed; glibc would otherwise raise the threshold past them after the first
    // one freed and keep their memory in its heap once a scene lets them go.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    auto p = std::make_unique<SdlPlatform>(config);
    if (!p->Init(error)) return nullptr;
    return p;
}

void RouteLogToSdl() {
    Mahjong::Log::SetSink([](Mahjong::LogLevel level, std::string_view line) {
        // Copied to get a terminating zero, which %s needs. The fixed format keeps a percent sign
        // in the line from being read as a placeholder.
        const std::string text(line);
        if (level == Mahjong::LogLevel::Error)
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str());
        else
            SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str());
    });
}

}  // namespace engine::sdl
