#pragma once
// Saving and loading a whole record to one file of the persistent data folder.
//
// A save never leaves a broken file behind: the new bytes go to a temporary file that is
// flushed and renamed over the old one. Before that the file being replaced, when it
// still reads as a good record, is kept as "<file>.bak".
//
// Nothing a player has is thrown away on a guess: a file that cannot be read (damaged,
// too large, not a regular file), the backup included, is moved aside as
// "<file>.unreadable-<UTC time>" before anything could overwrite it, and the load falls
// back to the backup before giving up. Of the copies moved aside the first is kept for
// good (it is the one that held the player's game when things went wrong) and the newest
// few beside it.

#include <filesystem>
#include <optional>
#include <string>

#include "player/SaveFormat.h"
#include "utils/FileIO.h"
#include "utils/Log.h"

namespace Mahjong {

// What a load found, for the game to tell the player.
struct LoadReport {
    enum class Outcome {
        Missing,   // no file: a first start
        Loaded,    // read (and migrated, when it was of an older version)
        Restored,  // the file could not be read; its backup was
        Reset,     // neither could be read: the record starts from its defaults
    };
    Outcome outcome = Outcome::Missing;
    std::string problem;     // why the file could not be read
    std::string keptAsideAs;  // the name it was moved aside under, when it was
    std::int32_t version = SaveFormat::FORMAT_VERSION;  // of the file that was read
};

class FileUtils {
public:
    // How many unreadable copies of one file are kept aside: the first and the newest;
    // the ones between are removed.
    static constexpr int MAX_UNREADABLE_KEPT = 3;

    static std::filesystem::path BackupPath(const std::filesystem::path& path) {
        auto bak = path;
        bak += ".bak";
        return bak;
    }

    // Writes the record; false (and an error line in the log) when it cannot be written,
    // in which case the file on disk is the one from before. A record equal to the file
    // is not written again (nor logged: the game saves at every turn of a level).
    template <typename T>
    static bool Save(const std::filesystem::path& path, const T& record) {
        return writeRecord(path, SaveFormat::Encode(record), [](std::string_view bytes) {
            return SaveFormat::Decode<T>(bytes).has_value();
        });
    }

    // The record, or nothing: silently when neither the file nor a backup exists, with
    // "Load Error" and the reason when the file (and its backup) cannot be read.
    template <typename T>
    static std::optional<T> Load(const std::filesystem::path& path, LoadReport* report = nullptr) {
        LoadReport local;
        LoadReport& r = report ? *report : local;
        r = LoadReport{};
        const auto bak = BackupPath(path);
        const bool hasMain = entryExists(path);
        const bool hasBackup = entryExists(bak);
        if (hasMain) {
            Log::Info("Load " + path.string());
            std::string error;
            SaveFormat::SaveInfo info;
            if (auto record = readRecord<T>(path, error, info)) {
                noteVersion(path, info);
                r.outcome = LoadReport::Outcome::Loaded;
                r.version = info.version;
                return record;
            }
            Log::Info("Load Error: " + path.string() + ": " + error);
            r.problem = error;
            r.keptAsideAs = KeepAside(path);
        }
        if (!hasBackup) {
            if (hasMain) r.outcome = LoadReport::Outcome::Reset;
            return std::nullopt;
        }
        Log::Info("Load " + bak.string() +
                  (hasMain ? " (backup of the damaged file)" : " (backup, the file is missing)"));
        std::string error;
        SaveFormat::SaveInfo info;
        if (auto record = readRecord<T>(bak, error, info)) {
            Log::Info("Restored " + path.string() + " from its backup");
            r.outcome = hasMain ? LoadReport::Outcome::Restored : LoadReport::Outcome::Loaded;
            r.version = info.version;
            return record;
        }
        Log::Info("Load Error: " + bak.string() + ": " + error);
        // The backup is kept aside too: the next save would otherwise make a new one in its place.
        KeepAside(bak);
        r.outcome = LoadReport::Outcome::Reset;
        if (!hasMain) r.problem = error;
        return std::nullopt;
    }

    // Moves an unreadable file out of the way of the next save as
    // "<file>.unreadable-<UTC time>" (a name that sorts after every earlier one, even
    // when the clock was set back), keeping the first such copy and the newest up to
    // MAX_UNREADABLE_KEPT in all; the new name, or empty when it could not be moved (then
    // the log says why).
    static std::string KeepAside(const std::filesystem::path& path);

    // Removes temporary files left by saves that a crash interrupted ("<file>.tmp...").
    // Only safe while this process holds the save folder's lock: another copy of the game
    // may be writing them.
    static void RemoveStaleTemporaries(const std::filesystem::path& path);

private:
    static bool entryExists(const std::filesystem::path& path) {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    }
    static void noteVersion(const std::filesystem::path& path, const SaveFormat::SaveInfo& info) {
        if (info.version < SaveFormat::FORMAT_VERSION) {
            Log::Info(path.string() + " is of version " + std::to_string(info.version) +
                      "; read and migrated to version " + std::to_string(SaveFormat::FORMAT_VERSION));
        } else if (info.version > SaveFormat::FORMAT_VERSION) {
            Log::Info(path.string() + " is of the later version " + std::to_string(info.version) + " (" +
                      info.writtenBy + "); read for the fields this version knows");
        }
    }
    template <typename T>
    static std::optional<T> readRecord(const std::filesystem::path& path, std::string& error,
                                       SaveFormat::SaveInfo& info) {
        std::string readError;
        const auto bytes = FileIO::ReadFile(path, FileIO::MAX_SAVE_FILE_BYTES, &readError);
        if (!bytes) {
            error = readError;
            return std::nullopt;
        }
        return SaveFormat::Decode<T>(*bytes, &error, &info);
    }

    static bool writeRecord(const std::filesystem::path& path, const std::string& bytes,
                            bool (*isGood)(std::string_view));
};

}  // namespace Mahjong
