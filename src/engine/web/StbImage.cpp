// PNG pictures for the browser build, through stb_image and stb_image_write.

#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <vector>

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace {

// Pictures larger than this are refused before any decoding (the largest atlas is 4096
// square): a damaged header cannot make the game ask for gigabytes.
constexpr int kMaxSide = 8192;

// Reads through SDL's file layer and leaves the reason in SDL's error on failure. An empty file
// succeeds with no bytes and is turned down later, when its header is looked for.
bool ReadWhole(const char* file, std::vector<unsigned char>& bytes) {
    SDL_RWops* rw = SDL_RWFromFile(file, "rb");
    if (!rw) return false;
    const Sint64 size = SDL_RWsize(rw);
    // SDL gives a negative size when it cannot tell. The cap of 256 MiB (268435456 bytes) also
    // keeps the size within the int that the decoder takes.
    if (size < 0 || size > (Sint64{256} << 20)) {
        SDL_RWclose(rw);
        SDL_SetError("%s: unreadable size", file);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    const std::size_t got = size > 0 ? SDL_RWread(rw, bytes.data(), 1, bytes.size()) : 0;
    SDL_RWclose(rw);
    if (got != bytes.size()) {
        SDL_SetError("%s: short read", file);
        return false;
    }
    return true;
}

// The encoder's output callback: context is the vector given to it, and each piece goes on the
// end, so the picture may come in several calls.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* p = static_cast<const unsigned char*>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace

extern "C" {

// Reports PNG alone as ready: asked for PNG and JPG together, it returns just the PNG bit.
int IMG_Init(int flags) { return flags & IMG_INIT_PNG; }
void IMG_Quit(void) {}

// The caller owns the surface returned and frees it; null means failure.
SDL_Surface* IMG_Load(const char* file) {
    std::vector<unsigned char> bytes;
    if (!ReadWhole(file, bytes)) return nullptr;
    int w = 0, h = 0, channels = 0;
    // Reads the header only, so the size can be checked before memory is taken for the pixels.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
        SDL_SetError("%s: not a PNG picture (%s)", file, stbi_failure_reason());
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        SDL_SetError("%s: picture of %dx%d pixels is too large", file, w, h);
        return nullptr;
    }
    // Two channels are grey with alpha and four are RGBA; grey alone and RGB have none. The
    // decoder widens to the wanted count, so a grey picture comes out as RGB and grey with alpha
    // as RGBA.
    const bool alpha = channels == 2 || channels == 4;
    const int want = alpha ? 4 : 3;
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels,
                                                  want);
    if (!pixels) {
        SDL_SetError("%s: %s", file, stbi_failure_reason());
        return nullptr;
    }
    // RGBA bytes in memory are SDL's ABGR8888 on a little-endian machine (WebAssembly is).
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, want * 8,
                                                    alpha ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_RGB24);
    // When no surface could be made, the pixels are still freed below and null is returned.
    if (s) {
        SDL_LockSurface(s);
        const std::size_t row = static_cast<std::size_t>(w) * static_cast<std::size_t>(want);
        // Copied row by row because SDL may pad its rows: 5 RGB pixels take 15 bytes, but the
        // surface's pitch is 16.
        for (int y = 0; y < h; ++y)
            std::memcpy(
                static_cast<Uint8*>(s->pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pitch),
                pixels + static_cast<std::size_t>(y) * row, row);
        SDL_UnlockSurface(s);
    }
    stbi_image_free(pixels);
    return s;
}

// Returns 0 when saved and -1 on failure, which is also what SDL_SetError returns. The surface
// passed in is not changed, as a converted copy is encoded.
int IMG_SavePNG(SDL_Surface* surface, const char* file) {
    if (!surface) return SDL_SetError("no picture to save");
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba) return -1;
    std::vector<unsigned char> png;
    SDL_LockSurface(rgba);
    const int ok = stbi_write_png_to_func(AppendBytes, &png, rgba->w, rgba->h, 4, rgba->pixels, rgba->pitch);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // The whole picture is encoded in memory before the file is opened, so a failed encoding
    // leaves an older file as it was.
    if (!ok) return SDL_SetError("%s: cannot encode the picture", file);
    SDL_RWops* rw = SDL_RWFromFile(file, "wb");
    if (!rw) return -1;
    const std::size_t wrote = SDL_RWwrite(rw, png.data(), 1, png.size());
    // Closed before either result is checked, so the file is not left open on failure; closing can
    // itself fail when buffered bytes cannot be written.
    const int closed = SDL_RWclose(rw);
    if (wrote != png.size() || closed != 0) return SDL_SetError("%s: cannot write the picture", file);
    return 0;
}

}  // extern "C"
