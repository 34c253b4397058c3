// Sprite atlas descriptions: any bytes give sprites that make sense or a reason.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto atlas = engine::ParseAtlas(text, &error);
    if (!atlas) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (!(atlas->pixelsPerUnit > 0)) std::abort();
    for (const auto& s : atlas->sprites)
        if (!(s.rect.w > 0) || !(s.rect.h > 0) || s.rect.x < 0 || s.rect.y < 0) std::abort();
    return 0;
}
