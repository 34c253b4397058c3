/*
 * Reads, writes and lists level files, directly by path or through the engine's file dialogue. The
 * dialogue calls hand the chosen path to a callback, which uses the same write step or
 * ReadLevelFile as the direct calls, so both routes refuse the same files with the same reasons.
 * Failures come back as text, and a cancelled dialogue as empty values. The folder list is sorted
 * so that numbers inside names count as numbers.
 */
#include "editor/LevelFileUtils.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/services/Platform.h"
#include "utils/FileIO.h"
#include "utils/Log.h"

namespace Mahjong::LevelEditor {

namespace fs = std::filesystem;
using Gameplay::Data::LevelData;

namespace {
engine::services::FileDialogOptions DialogOptions(const char* title, const fs::path& folder, std::string name) {
    engine::services::FileDialogOptions o;
    o.title = title;
    o.folder = folder;
    o.proposedName = std::move(name);
    // EXTENSION has no dot, unlike the ".txt" ListLevelFiles compares with, because
    // path::extension() keeps the dot.
    o.filters = {{"Level files", {LevelFileUtils::EXTENSION}}};
    return o;
}
}  // namespace

namespace {
// Replaces a level file; never a folder, a device or a FIFO of that name.
FileIO::Result WriteLevelText(const fs::path& path, const std::string& text) {
    if (FileIO::ExistsAndIsNotRegular(path)) return {false, "it exists and is not a regular file"};
    return FileIO::WriteFileAtomic(path, text);
}
}  // namespace

// The error may be null and is written only on failure, so go by the return value.
bool LevelFileUtils::WriteLevelFile(const fs::path& path, const LevelData& data, std::string* error) {
    const FileIO::Result r = WriteLevelText(path, data.ToJson2());
    if (!r) {
        if (error) *error = "cannot save " + path.filename().string() + ": " + r.error;
        return false;
    }
    return true;
}

// Three outcomes: a level, an error, or neither when the content is too short. The path is set in
// each.
LevelFileUtils::LoadResult LevelFileUtils::ReadLevelFile(const fs::path& path) {
    LoadResult result;
    result.path = path;
    const std::string name = path.filename().string();
    Log::Info("level file: " + name);
    std::string readError;
    const auto text = FileIO::ReadFile(path, MAX_FILE_BYTES, &readError);
    if (!text) {
        result.error = "cannot read " + name + ": " + readError;
        return result;
    }
    // Five bytes end here without an error; six go to the parser.
    if (text->size() <= MIN_CONTENT_CHARS) return result;
    auto parsed = LevelData::ParseJson(*text, name);
    if (!parsed.ok()) {
        result.error = parsed.error().Message();
        return result;
    }
    result.level = std::move(*parsed);
    // The file's name replaces any name the parser gave the level.
    result.level->name = name;
    return result;
}

void LevelFileUtils::SaveLevelFile(const LevelData& data,
                                   std::function<void(const std::string&, const std::string&)> done,
                                   ConfirmReplace confirmReplace) {
    std::error_code ec;
    fs::create_directories(saveFolder, ec);
    const std::string proposed = data.name.empty() ? DEFAULT_NAME : data.name;
    // The text is made before the dialogue opens, so later edits do not reach this file and data
    // need not outlive the call.
    const std::string json = data.ToJson2();
    engine::services::FileDialog::Instance().Save(
        DialogOptions(SAVE_TITLE, saveFolder, proposed),
        [json, done = std::move(done), confirmReplace = std::move(confirmReplace)](std::optional<fs::path> file) {
            if (!file) {
                Log::Info("save level: cancelled");
                if (done) done("", "");
                return;
            }
            // Holds its own copies, because confirmReplace may keep this step and run it after the
            // callback has returned.
            auto write = [json, done, path = *file] {
                const FileIO::Result r = WriteLevelText(path, json);
                if (!r) {
                    const std::string error = "cannot save " + path.filename().string() + ": " + r.error;
                    Log::Error(error);
                    if (done) done("", error);
                    return;
                }
                if (done) done(path.string(), "");
            };
            std::error_code exists;
            // A status that cannot be read counts as no regular file, so the write goes ahead and
            // reports its own failure.
            if (confirmReplace && fs::is_regular_file(*file, exists)) {
                confirmReplace(*file, std::move(write));
                return;
            }
            write();
        });
}

namespace {
// Names compared with their runs of digits as numbers, then as text.
bool NaturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = std::isdigit(static_cast<unsigned char>(a[i])) != 0;
        const bool db = std::isdigit(static_cast<unsigned char>(b[j])) != 0;
        if (da && db) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            // Leading zeros aside, a longer run is a bigger number.
            std::size_t zi = i, zj = j;
            while (zi + 1 < ei && a[zi] == '0') ++zi;
            while (zj + 1 < ej && b[zj] == '0') ++zj;
            // "level2" against "level10": runs of one and two digits, so "level2" comes first.
            if (ei - zi != ej - zj) return ei - zi < ej - zj;
            // Runs of equal length compare as text just as they do as numbers, and no long run can
            // overflow an integer.
            if (const int c = a.compare(zi, ei - zi, b, zj, ej - zj); c != 0) return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        const char ca = static_cast<char>(std::tolower(static_cast<unsigned char>(a[i])));
        const char cb = static_cast<char>(std::tolower(static_cast<unsigned char>(b[j])));
        if (ca != cb) return ca < cb;
        ++i;
        ++j;
    }
    // One name is used up here: "level" comes before "level2".
    if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
    // Names that differ only in case or leading zeros, such as "a01" and "a1", still get a fixed
    // order.
    return a < b;
}

// The file clock may count from another start than the system clock, so the file's age is taken
// from the system's present: changed 90 seconds ago means now minus 90 seconds.
std::string LocalTimeText(fs::file_time_type when) {
    // Through the two clocks' present moments: every standard library has those.
    const auto sys = std::chrono::time_point_cast<std::chrono::seconds>(
        std::chrono::system_clock::now() +
        std::chrono::duration_cast<std::chrono::system_clock::duration>(when - fs::file_time_type::clock::now()));
    const std::time_t t = std::chrono::system_clock::to_time_t(sys);
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) == 0) return {};
    return text;
}
}  // namespace

std::vector<LevelFileUtils::FileEntry> LevelFileUtils::ListLevelFiles(const fs::path& folder) {
    std::vector<FileEntry> files;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    // A missing folder sets ec at once and gives an empty list; an error midway ends the walk and
    // keeps the entries found so far.
    for (; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& e = *it;
        std::error_code fileError;
        // An error code of its own, so that one unreadable entry does not end the walk.
        if (!e.is_regular_file(fileError)) continue;
        const std::string extension = e.path().extension().string();
        if (extension != ".json" && extension != ".txt") continue;
        FileEntry f;
        f.path = e.path();
        f.name = e.path().filename().string();
        f.bytes = e.file_size(fileError);
        if (fileError) continue;
        const auto when = e.last_write_time(fileError);
        // An unreadable date only leaves the text empty, while an unreadable size drops the entry.
        if (!fileError) f.modified = LocalTimeText(when);
        files.push_back(std::move(f));
    }
    std::sort(files.begin(), files.end(),
              [](const FileEntry& a, const FileEntry& b) { return NaturalLess(a.name, b.name); });
    return files;
}

std::string LevelFileUtils::SizeText(std::uintmax_t bytes) {
    if (bytes < 1024) return std::to_string(bytes) + " B";
    char text[32];
    // 1536 bytes give "1.5 KB" and 1048576 give "1.0 MB".
    if (bytes < 1024 * 1024)
        std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(bytes) / 1024);
    else
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024 * 1024));
    return text;
}

void LevelFileUtils::LoadLevelFile(std::function<void(LoadResult)> done) {
    engine::services::FileDialog::Instance().Open(
        DialogOptions(LOAD_TITLE, loadFolder, ""), [done = std::move(done)](std::optional<fs::path> file) {
            // After a cancel done still runs, with no level, error or path.
            LoadResult result;
            if (file) {
                result = ReadLevelFile(*file);
                if (!result.error.empty()) Log::Error("load level: " + result.error);
            }
            if (done) done(std::move(result));
        });
}

}  // namespace Mahjong::LevelEditor
