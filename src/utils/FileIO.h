#pragma once
// Whole-file reads and writes. Every write replaces its file atomically: the bytes go
// to a temporary file in the same folder, are flushed to disk, and the temporary file
// is renamed over the old one, so a crash never leaves a half-written file behind.
//
// Every read is bounded: it refuses anything that is not a regular file (a folder, a
// FIFO that would block forever, a device such as /dev/zero that never ends) and reads
// at most its limit plus one byte, so no outside file can hang the game or fill memory.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Mahjong::FileIO {

// The size limits of the game's readers. No honest file comes near its limit.
inline constexpr std::size_t MAX_LEVEL_FILE_BYTES = 1u << 20;  // levels, maps, the map list
inline constexpr std::size_t MAX_SAVE_FILE_BYTES = 8u << 20;   // "playerInfo", "playerProgress", level in play
inline constexpr std::size_t MAX_DATA_FILE_BYTES = 8u << 20;   // economy tables, atlases, the key-value store
inline constexpr std::size_t MAX_SETTINGS_FILE_BYTES = 1u << 20;  // stored settings, notification schedule

struct Result {
    bool ok = false;
    std::string error;  // empty when ok
    explicit operator bool() const { return ok; }
};

// Reads a whole regular file of at most maxBytes bytes; nullopt when it cannot, with the
// problem in *error (without the path, which the caller names): "No such file or
// directory", "is a directory", "is not a regular file", "is larger than N bytes", ...
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t maxBytes,
                                    std::string* error = nullptr);

// Whether the path names something that exists and is not a regular file (a folder, a
// FIFO, a device): such a path must never be replaced by a write. A missing path is fine.
bool ExistsAndIsNotRegular(const std::filesystem::path& path);

// Replaces the file with the bytes, atomically. On failure the old file is untouched.
Result WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// Told the path of every file a write has replaced, after the replace (a browser keeps
// its files in memory until they are copied to its storage). Null: nobody is told.
using WriteListener = void (*)(const std::filesystem::path& path);
void SetWriteListener(WriteListener listener);

// The points of a write where a crash leaves different things behind: inside the
// temporary file (after a chosen number of its bytes), with the temporary file whole and
// flushed but not yet renamed, and after the rename. A probe set here is called at each of
// them, so a crash test can end the process at exactly that point of a chosen write.
enum class WriteStage {
    TemporaryPart,      // `written` bytes of the temporary file are written (the probe's split)
    TemporaryComplete,  // the temporary file holds every byte, flushed and closed; not renamed
    Replaced,           // renamed over the file
};
struct WriteProbe {
    using Reached = void (*)(const std::filesystem::path& path, WriteStage stage, std::size_t written);
    Reached reached = nullptr;  // null: no probe
    // Where the temporary file's bytes are split for TemporaryPart (past the end: at the end).
    std::size_t splitAt = 0;
};
void SetWriteProbe(WriteProbe probe);

// The suffix of the temporary files that WriteFileAtomic makes beside their target:
// "<file>.tmp<pid>-<n>". A file name that cannot take it cannot be written atomically.
inline constexpr std::size_t TEMPORARY_SUFFIX_MAX = 4 + 10 + 1 + 10;

}  // namespace Mahjong::FileIO
