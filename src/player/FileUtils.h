#pragma once
// Saving and loading a whole record to one file of the persistent data folder.
//
// A save never leaves a broken file behind: the new bytes go to a temporary file that is
// flushed and renamed over the old one. Before that the file being replaced, when it
// still reads as a good record, is kept as "<file>.bak". A load that meets a damaged file
// logs "Load Error" and falls back to that backup before giving up.

#include <filesystem>
#include <optional>
#include <string>

#include "player/SaveFormat.h"
#include "utils/FileIO.h"
#include "utils/Log.h"

namespace Mahjong {

class FileUtils {
public:
    static std::filesystem::path BackupPath(const std::filesystem::path& path) {
        auto bak = path;
        bak += ".bak";
        return bak;
    }

    // Writes the record; false (and an error line in the log) when it cannot be written,
    // in which case the file on disk is the one from before.
    template <typename T>
    static bool Save(const std::filesystem::path& path, const T& record) {
        Log::Info("Save " + path.string());
        return writeRecord(path, SaveFormat::Encode(record), [](std::string_view bytes) {
            return SaveFormat::Decode<T>(bytes).has_value();
        });
    }

    // The record, or nothing: silently when neither the file nor a backup exists, with
    // "Load Error" and the reason when the file (and its backup) cannot be read.
    template <typename T>
    static std::optional<T> Load(const std::filesystem::path& path) {
        const auto bak = BackupPath(path);
        std::error_code ec;
        const bool hasMain = std::filesystem::exists(path, ec);
        const bool hasBackup = std::filesystem::exists(bak, ec);
        if (hasMain) {
            Log::Info("Load " + path.string());
            std::string error;
            if (auto record = readRecord<T>(path, error)) return record;
            Log::Info("Load Error: " + path.string() + ": " + error);
        }
        if (!hasBackup) return std::nullopt;
        Log::Info("Load " + bak.string() + (hasMain ? " (backup of the damaged file)" : " (backup, the file is missing)"));
        std::string error;
        if (auto record = readRecord<T>(bak, error)) {
            Log::Info("Restored " + path.string() + " from its backup");
            return record;
        }
        Log::Info("Load Error: " + bak.string() + ": " + error);
        return std::nullopt;
    }

    // Removes temporary files left by saves that a crash interrupted ("<file>.tmp...").
    static void RemoveStaleTemporaries(const std::filesystem::path& path);

private:
    template <typename T>
    static std::optional<T> readRecord(const std::filesystem::path& path, std::string& error) {
        std::string readError;
        const auto bytes = FileIO::ReadFile(path, &readError);
        if (!bytes) {
            error = readError;
            return std::nullopt;
        }
        return SaveFormat::Decode<T>(*bytes, &error);
    }

    static bool writeRecord(const std::filesystem::path& path, const std::string& bytes,
                            bool (*isGood)(std::string_view));
};

}  // namespace Mahjong
