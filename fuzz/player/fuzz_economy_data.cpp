// Any text as the shop or daily reward data: read, or refused with a DataError.

#include <cstdint>

#include "player/EconomyData.h"

using namespace Mahjong;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)ShopData::FromJsonText(text, "fuzz");
    } catch (const DataError&) {
    }
    try {
        (void)DailyRewardData::FromJsonText(text, "fuzz");
    } catch (const DataError&) {
    }
    return 0;
}
