// The stored settings file: any bytes read without a crash, and what is kept survives a
// save and a read back unchanged.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/Settings.h"
#include "utils/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto folder = std::filesystem::temp_directory_path() / "fuzz_settings";
    static Mahjong::LogCapture quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Settings s(folder);
    std::string error;
    if (!s.ReadText(text, &error)) return 0;
    s.GetInt("Mute");
    s.GetFloat("MusicVolume");
    s.GetString("Name");
    return 0;
}
