#pragma once
// Whole-file reads and writes. Every write replaces its file atomically: the bytes go
// to a temporary file in the same folder, are flushed to disk, and the temporary file
// is renamed over the old one, so a crash never leaves a half-written file behind.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Mahjong::FileIO {

struct Result {
    bool ok = false;
    std::string error;  // empty when ok
    explicit operator bool() const { return ok; }
};

// Reads a whole file; nullopt (and the reason in *error when given) when it cannot.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr);

// Replaces the file with the bytes, atomically. On failure the old file is untouched.
Result WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

}  // namespace Mahjong::FileIO
