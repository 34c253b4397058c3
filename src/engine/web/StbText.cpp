// Text for the browser build: TrueType faces rasterised by stb_truetype, laid out as
// SDL2_ttf lays out its wrapped text (lines at "\n", words wrapped at the width, each line
// aligned on its own), so a label measures and looks the same as on the desktop.

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#else
#define EMSCRIPTEN_KEEPALIVE  // the desktop's test of the stand-ins reads it as a plain function
#endif

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

// Turns UTF-8 text into pixel sizes and ARGB surfaces. Text is decoded to code points, LayOut
// splits them into lines, and every line is drawn glyph by glyph into one 8-bit coverage map,
// which is widened for an outline and then becomes the surface's alpha. Measuring and drawing use
// the same glyph lookup, advances and kerning, so both move the pen alike. The font owns the
// file's bytes and its stbtt_fontinfo points into them, so an open font must not be copied nor its
// data resized. Outline and alignment are read at each call and must be set beforehand.
struct TTF_Font {
    std::vector<unsigned char> data;  // stb_truetype reads the face from here
    stbtt_fontinfo info{};
    float scale = 1;
    int ascent = 0;    // pixels above the baseline
    int descent = 0;   // pixels below it (positive)
    int lineSkip = 0;  // from one baseline to the next
    int outline = 0;
    int align = TTF_WRAPPED_ALIGN_LEFT;
    std::unordered_map<std::uint32_t, int> glyphs;         // code point -> glyph index
    // Holds values already multiplied by scale, so it is only good for the one scale set when the
    // font was opened.
    std::unordered_map<int, float> advances;               // glyph index -> pixels
};

namespace {

constexpr std::size_t kMaxFontBytes = 64u << 20;
constexpr int kMaxSurfaceSide = 16384;

// Malformed input does not stop the decoding: a stray continuation byte or a cut sequence becomes
// U+FFFD and reading goes on. The bytes E2 82 AC give 0x2, then 0x82, then 0x20AC as each
// continuation byte adds its six bits. The text must not be null and must end in a zero byte.
std::vector<std::uint32_t> DecodeUtf8(const char* text) {
    std::vector<std::uint32_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        std::uint32_t c = *p;
        int extra = 0;
        if (c >= 0xF0 && c < 0xF8) { c &= 0x07; extra = 3; }
        else if (c >= 0xE0) { c &= 0x0F; extra = 2; }
        else if (c >= 0xC0) { c &= 0x1F; extra = 1; }
        else if (c >= 0x80) { out.push_back(0xFFFD); ++p; continue; }
        ++p;
        bool ok = true;
        for (int i = 0; i < extra; ++i) {
            // The terminating zero fails this test as well, so a sequence cut short by the end of
            // the text cannot carry p past it. The failing byte is not consumed: the outer loop
            // decodes it as the start of the next character.
            if ((*p & 0xC0) != 0x80) { ok = false; break; }
            c = (c << 6) | (*p & 0x3F);
            ++p;
        }
        out.push_back(ok ? c : 0xFFFD);
    }
    return out;
}

// The characters asked of a face that it has no glyph for (the browser's faces are cut to
// the characters the game shows: one missing here is a character the cut left out).
std::set<std::uint32_t>& Missing() {
    static std::set<std::uint32_t> missing;
    return missing;
}

// Looks the code point up in the face once and remembers the answer, including 0 for a character
// the face lacks. Measuring comes through here too, so a character can be recorded as missing
// before it is drawn.
int Glyph(TTF_Font* f, std::uint32_t cp) {
    auto it = f->glyphs.find(cp);
    if (it != f->glyphs.end()) return it->second;
    const int g = stbtt_FindGlyphIndex(&f->info, static_cast<int>(cp));
    // Control characters such as "\n" reach this point when a whole string is measured; they are
    // not expected to have a glyph and are not reported.
    if (g == 0 && cp >= 0x20) Missing().insert(cp);
    f->glyphs.emplace(cp, g);
    return g;
}

float Advance(TTF_Font* f, int glyph) {
    auto it = f->advances.find(glyph);
    if (it != f->advances.end()) return it->second;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&f->info, glyph, &advance, &bearing);
    const float px = static_cast<float>(advance) * f->scale;
    f->advances.emplace(glyph, px);
    return px;
}

// The pen's travel over a run of code points, kerning included.
float RunWidth(TTF_Font* f, const std::uint32_t* begin, const std::uint32_t* end) {
    float x = 0;
    int previous = -1;
    for (const std::uint32_t* p = begin; p != end; ++p) {
        const int g = Glyph(f, *p);
        // Glyph 0 is a real index, the face's "missing" box, so -1 marks the start of a run, where
        // there is no left neighbour to kern against.
        if (previous >= 0) x += static_cast<float>(stbtt_GetGlyphKernAdvance(&f->info, previous, g)) * f->scale;
        x += Advance(f, g);
        previous = g;
    }
    return x;
}

// Rounds up so that no partly covered column is lost, but forgives a hundredth of a pixel of float
// error: 12.005 gives 12, while 12.3 gives 13.
int Pixels(float width) { return static_cast<int>(std::ceil(width - 0.01f)); }

struct Line {
    std::size_t begin = 0, end = 0;  // into the code points
    float width = 0;
};

bool IsSpace(std::uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
// CJK text has no spaces: a line may break before any of its ideographs or kana.
bool IsBreakableIdeograph(std::uint32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}

// Returns at least one line, even for empty text; a wrap of 0 breaks only at "\n". With glyphs 10
// pixels wide and no kerning, "ab cd ef" at a wrap of 50 fits "ab cd" exactly, breaks at index 5,
// skips the space and puts "ef" on a second line of width 20.
std::vector<Line> LayOut(TTF_Font* f, const std::vector<std::uint32_t>& text, int wrap) {
    std::vector<Line> lines;
    std::size_t start = 0;
    const std::uint32_t* base = text.data();
    while (true) {
        std::size_t stop = start;
        while (stop < text.size() && text[stop] != '\n') ++stop;
        // One paragraph, wrapped at the width: the longest run of whole words that fits,
        // a word longer than the width alone broken where it must be.
        std::size_t at = start;
        // The body runs once even when the paragraph is empty, so "a\n\nb" keeps its blank middle
        // line.
        do {
            std::size_t end = stop;
            if (wrap > 0 && Pixels(RunWidth(f, base + at, base + stop)) > wrap) {
                std::size_t lastBreak = at, fit = at;
                for (std::size_t i = at + 1; i <= stop; ++i) {
                    // Each try measures again from the start of the line, which keeps the kerning
                    // right but makes the cost grow with the square of the line's length.
                    if (Pixels(RunWidth(f, base + at, base + i)) > wrap) break;
                    fit = i;
                    // A break at i means that i starts the next line. The test for stop comes
                    // first because text[stop] lies past the end in the last paragraph.
                    if (i == stop || IsSpace(text[i]) || IsBreakableIdeograph(text[i]) ||
                        (i > at && IsBreakableIdeograph(text[i - 1])))
                        lastBreak = i;
                }
                // Without a break point the word is cut after the last code point that fits. At
                // least one is always taken, so a glyph wider than the wrap cannot keep the loop
                // from advancing.
                end = lastBreak > at ? lastBreak : std::max(fit, at + 1);
            }
            // Trailing spaces are left out of the width, so they do not shift centred or
            // right-aligned lines. Spaces after a wrap are skipped below, whereas those opening a
            // paragraph stay.
            std::size_t visibleEnd = end;
            while (visibleEnd > at && IsSpace(text[visibleEnd - 1])) --visibleEnd;
            lines.push_back({at, visibleEnd, RunWidth(f, base + at, base + visibleEnd)});
            at = end;
            while (at < stop && IsSpace(text[at])) ++at;
        } while (at < stop);
        // Text ending in "\n" passes this test once more with start equal to the size, which adds
        // a last empty line.
        if (stop >= text.size()) break;
        start = stop + 1;
    }
    return lines;
}

// Grows the coverage by r pixels in every direction (a round pen), for outlined text.
std::vector<std::uint8_t> Dilate(const std::vector<std::uint8_t>& in, int w, int h, int r) {
    // Written apart from the input, so pixels already grown are not grown again.
    std::vector<std::uint8_t> out(in.size(), 0);
    // Half the pen's width at each vertical distance: a radius of 3 gives 3, 3, 2 and 0 for
    // distances 0 to 3.
    std::vector<int> reach(static_cast<std::size_t>(r) + 1);
    for (int dy = 0; dy <= r; ++dy)
        reach[static_cast<std::size_t>(dy)] = static_cast<int>(std::floor(std::sqrt(double(r * r - dy * dy)) + 0.5));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t v =
                in[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
            if (!v) continue;
            for (int dy = -r; dy <= r; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= h) continue;
                const int span = reach[static_cast<std::size_t>(std::abs(dy))];
                std::uint8_t* row = &out[static_cast<std::size_t>(yy) * static_cast<std::size_t>(w)];
                for (int xx = std::max(0, x - span); xx <= std::min(w - 1, x + span); ++xx)
                    row[xx] = std::max(row[xx], v);
            }
        }
    }
    return out;
}

}  // namespace

extern "C" {

int TTF_Init(void) { return 0; }
void TTF_Quit(void) {}

// Returns a font that the caller releases with TTF_CloseFont, or null with the reason in
// SDL_GetError. For a collection the first face is taken.
TTF_Font* TTF_OpenFont(const char* file, int ptsize) {
    if (ptsize <= 0) {
        SDL_SetError("%s: font size %d", file, ptsize);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFile(file, "rb");
    if (!rw) return nullptr;
    const Sint64 size = SDL_RWsize(rw);
    if (size <= 0 || static_cast<std::uint64_t>(size) > kMaxFontBytes) {
        SDL_RWclose(rw);
        SDL_SetError("%s: not a font of a sensible size", file);
        return nullptr;
    }
    auto* f = new TTF_Font;
    f->data.resize(static_cast<std::size_t>(size));
    const std::size_t got = SDL_RWread(rw, f->data.data(), 1, f->data.size());
    SDL_RWclose(rw);
    // A short read is turned into a negative offset, so it shares the error path of a file that is
    // no font.
    const int offset = got == f->data.size() ? stbtt_GetFontOffsetForIndex(f->data.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&f->info, f->data.data(), offset)) {
        delete f;
        SDL_SetError("%s: not a TrueType font", file);
        return nullptr;
    }
    // Pixels per font unit: 2048 units to the em at size 32 give 1/64. The metrics below need it
    // first.
    f->scale = stbtt_ScaleForMappingEmToPixels(&f->info, static_cast<float>(ptsize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f->info, &ascent, &descent, &gap);
    f->ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * f->scale));
    // The face gives its descent as a negative number, hence the change of sign.
    f->descent = static_cast<int>(std::ceil(static_cast<float>(-descent) * f->scale));
    // Rounded once over the sum, so it may differ from ascent plus descent. At a scale of 1/64, an
    // ascent of 1800, a descent of -500 and no gap give 29 and 8, but a skip of 36.
    f->lineSkip = static_cast<int>(std::ceil(static_cast<float>(ascent - descent + gap) * f->scale));
    return f;
}

void TTF_CloseFont(TTF_Font* font) { delete font; }
int TTF_FontLineSkip(const TTF_Font* font) { return font->lineSkip + 2 * font->outline; }
void TTF_SetFontHinting(TTF_Font*, int) {}
void TTF_SetFontOutline(TTF_Font* font, int outline) { font->outline = std::max(0, outline); }
void TTF_SetFontWrappedAlign(TTF_Font* font, int align) { font->align = align; }

// Measures the text as a single line: nothing is wrapped, and trailing spaces count. Either output
// pointer may be null.
int TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h) {
    const auto cps = DecodeUtf8(text);
    if (w) *w = Pixels(RunWidth(font, cps.data(), cps.data() + cps.size())) + 2 * font->outline;
    if (h) *h = font->ascent + font->descent + 2 * font->outline;
    return 0;
}

// Returns a new surface that the caller frees, or null for empty or oversized text or when SDL
// cannot create the surface.
SDL_Surface* TTF_RenderUTF8_Blended_Wrapped(TTF_Font* font, const char* text, SDL_Color fg, Uint32 wrapLength) {
    const auto cps = DecodeUtf8(text ? text : "");
    if (cps.empty()) {
        SDL_SetError("Text has zero width");
        return nullptr;
    }
    // Clamped while still unsigned, so a huge wrapLength cannot turn negative in the cast.
    const int wrap = static_cast<int>(std::min<Uint32>(wrapLength, kMaxSurfaceSide));
    const auto lines = LayOut(font, cps, wrap);
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    int textWidth = Pixels(widest);
    // Text that took several lines fills the whole wrap width, which is what the lines are aligned
    // in: a widest line of 150 at a wrap of 200 still gives 200, while a single line keeps its own
    // width.
    if (wrap > 0 && lines.size() > 1) textWidth = std::max(textWidth, wrap);
    const int pad = font->outline;
    const int lineHeight = font->lineSkip;
    const int w = std::max(1, textWidth) + 2 * pad;
    // The last line adds its ascent and descent instead of a full skip. LayOut never returns an
    // empty list, so the subtraction cannot wrap around.
    const int h = static_cast<int>(lines.size() - 1) * lineHeight + font->ascent + font->descent + 2 * pad;
    if (w > kMaxSurfaceSide || h > kMaxSurfaceSide) {
        SDL_SetError("text of %dx%d pixels is too large", w, h);
        return nullptr;
    }
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    std::vector<unsigned char> glyph;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        const float free = static_cast<float>(textWidth) - line.width;
        float x = static_cast<float>(pad) + (font->align == TTF_WRAPPED_ALIGN_CENTER  ? std::floor(free / 2)
                                             : font->align == TTF_WRAPPED_ALIGN_RIGHT ? free
                                                                                      : 0.f);
        const int baseline = pad + static_cast<int>(n) * lineHeight + font->ascent;
        int previous = -1;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const int g = Glyph(font, cps[i]);
            if (previous >= 0)
                x += static_cast<float>(stbtt_GetGlyphKernAdvance(&font->info, previous, g)) * font->scale;
            previous = g;
            // The pen keeps its fraction and the glyph is rasterised at that offset: x = 12.75
            // draws at column 12 with a shift of 0.75. Rounding x itself would let the line drift
            // from its measured width.
            const float origin = std::floor(x);
            const float shift = x - origin;
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBoxSubpixel(&font->info, g, font->scale, font->scale, shift, 0, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            // A space has an empty box: nothing is drawn, but the pen still advances below.
            if (gw > 0 && gh > 0) {
                glyph.assign(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh), 0);
                stbtt_MakeGlyphBitmapSubpixel(&font->info, glyph.data(), gw, gh, gw, font->scale, font->scale, shift, 0,
                                              g);
                // The box is relative to the pen on the baseline with y downwards, so y0 is
                // negative for the parts above it.
                const int left = static_cast<int>(origin) + x0, top = baseline + y0;
                for (int gy = 0; gy < gh; ++gy) {
                    const int yy = top + gy;
                    if (yy < 0 || yy >= h) continue;
                    for (int gx = 0; gx < gw; ++gx) {
                        const int xx = left + gx;
                        if (xx < 0 || xx >= w) continue;
                        std::uint8_t& c = coverage[static_cast<std::size_t>(yy) * static_cast<std::size_t>(w) +
                                                   static_cast<std::size_t>(xx)];
                        // Neighbouring boxes may overlap, so the stronger coverage wins and an
                        // empty corner cannot erase the previous glyph.
                        c = std::max<std::uint8_t>(c,
                                                   glyph[static_cast<std::size_t>(gy) * static_cast<std::size_t>(gw) +
                                                         static_cast<std::size_t>(gx)]);
                    }
                }
            }
            x += Advance(font, g);
        }
    }
    // The padding on each side equals the radius, which gives the widened shapes room. The result
    // is the filled, widened shape, not a hollow ring.
    if (pad > 0) coverage = Dilate(coverage, w, h, pad);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    const Uint32 rgb = (Uint32{fg.r} << 16) | (Uint32{fg.g} << 8) | Uint32{fg.b};
    for (int y = 0; y < h; ++y) {
        // Rows are found through the pitch, as SDL may make them longer than w pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                              static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pitch));
        for (int x = 0; x < w; ++x) {
            const Uint32 a =
                coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
            // The colour's own alpha scales the coverage: 128 with an alpha of 128 gives 64. Fully
            // transparent pixels carry the text colour too, which avoids dark fringes when the
            // texture is filtered.
            row[x] = (a * fg.a / 255u) << 24 | rgb;
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

}  // extern "C"

// The characters drawn so far that their face lacked, as "U+20AC U+4E2D", for the page's
// test; empty when every character had its glyph.
EMSCRIPTEN_KEEPALIVE const char* mahjong_web_missing_glyphs(void) {
    // Static so that the returned pointer outlives the call; the next call rewrites it. The set
    // behind it is shared by the fonts, sorted by code point, and not emptied here.
    static std::string answer;
    answer.clear();
    char code[16];
    for (std::uint32_t cp : Missing()) {
        std::snprintf(code, sizeof code, "%sU+%04X", answer.empty() ? "" : " ", static_cast<unsigned>(cp));
        answer += code;
    }
    return answer.c_str();
}
