#pragma once
// Scratch files for readers that take a file: one name per fuzzing process in the system's
// temporary folder, removed after each input (libFuzzer may end without running exit hooks).

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace Mahjong::Fuzz {

inline std::filesystem::path ScratchFile(const std::string& tag) {
    return std::filesystem::temp_directory_path() / ("mahjong-fuzz-" + tag + "-" + std::to_string(::getpid()));
}

// A plain write: the readers are under test, not the atomic writer.
inline void PutFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void RemoveFile(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

}  // namespace Mahjong::Fuzz
