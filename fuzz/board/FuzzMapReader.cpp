// Map files and the map list: refused or accepted without crashing; what is accepted
// writes back and reads again to the same record.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "board/MapData.h"

using namespace Mahjong::Gameplay::Data;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto map = MapData::ParseJson(text, "fuzz")) {
        const auto again = MapData::ParseJson(map->ToJson(), "fuzz");
        if (!again || again->ToJson() != map->ToJson()) std::abort();
    }
    if (const auto maps = MapInfos::ParseJson(text, "fuzz")) {
        const auto again = MapInfos::ParseJson(maps->ToJson(), "fuzz");
        if (!again || again->ToJson() != maps->ToJson()) std::abort();
    }
    return 0;
}
