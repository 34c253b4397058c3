// Any bytes in a save file: loading gives a record or nothing, never a crash; and a record
// that was read writes back to bytes that read as the same record. The bytes are also
// read sealed again, as a hand-edited save would be: the seal refuses nearly every
// mutation, and what lies behind it (each field's kind and range) must hold on its own.

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "FuzzDir.h"
#include "player/FileUtils.h"
#include "player/SaveFormat.h"
#include "utils/Log.h"

using namespace Mahjong;

namespace {

template <typename T>
void checkRoundTrip(const std::optional<T>& record) {
    if (!record) return;
    const auto again = SaveFormat::Decode<T>(SaveFormat::Encode(*record));
    if (!again || !(*again == *record)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        Log::SetSink([](LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    static const auto path = Fuzz::ScratchFile("save");
    Fuzz::PutFile(path, data, size);
    checkRoundTrip(FileUtils::Load<Profile>(path));
    checkRoundTrip(FileUtils::Load<Progress>(path));
    Fuzz::RemoveFile(path);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto any = SaveFormat::DecodeAny(bytes)) {
        (void)std::visit([](const auto& r) { return SaveFormat::ToInspectJson(r).dump(); }, *any);
    }
    if (const auto resealed = SaveFormat::Reseal(bytes)) {
        const auto any = SaveFormat::DecodeAny(*resealed);
        if (any) {
            // What is read lies within the game's ranges, and writes back as itself.
            if (std::visit([](const auto& r) { return r.OutOfRange().has_value(); }, *any)) std::abort();
            std::visit([](const auto& r) { checkRoundTrip(std::optional(r)); }, *any);
        }
    }
    return 0;
}
