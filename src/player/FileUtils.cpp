#include "player/FileUtils.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

namespace Mahjong {
namespace {

// Makes `backup` name the same file as `path` without copying it: a hard link to the file
// about to be replaced, put in place by a rename so an old backup is swapped in one step.
// Falls back to a copy where the folder's file system has no hard links.
FileIO::Result keepAsBackup(const std::filesystem::path& path, const std::filesystem::path& backup,
                            const std::string& currentBytes) {
    auto linkTmp = backup;
    linkTmp += ".tmp";
    ::unlink(linkTmp.c_str());
    if (::link(path.c_str(), linkTmp.c_str()) == 0) {
        const bool renamed = ::rename(linkTmp.c_str(), backup.c_str()) == 0;
        // A backup that already is the file (a save killed before its rename left them so)
        // makes the rename do nothing and keep the temporary name: it goes too.
        ::unlink(linkTmp.c_str());
        if (renamed) return {true, {}};
    }
    return FileIO::WriteFileAtomic(backup, currentBytes);
}

// "20261224T184312Z": sorts as the times do.
std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

}  // namespace

namespace {

// The time and the sequence number of a kept-aside name ("<stamp>" or "<stamp>-<n>"), for
// ordering them oldest first.
std::pair<std::string, long> keptOrder(const std::string& suffix) {
    const auto dash = suffix.find('-');
    if (dash == std::string::npos) return {suffix, 1};
    return {suffix.substr(0, dash), std::strtol(suffix.c_str() + dash + 1, nullptr, 10)};
}

}  // namespace

std::string FileUtils::KeepAside(const std::filesystem::path& path) {
    const std::string prefix = path.filename().string() + ".unreadable-";
    const auto dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const auto listKept = [&] {
        std::vector<std::pair<std::pair<std::string, long>, std::filesystem::path>> kept;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.rfind(prefix, 0) == 0) kept.emplace_back(keptOrder(name.substr(prefix.size())), it->path());
        }
        std::sort(kept.begin(), kept.end());
        return kept;
    };

    // Several in one second take the next number after that second's last; a clock set
    // back goes on from the newest name, so the names keep the order the copies came in.
    std::string stamp = utcStamp();
    long n = 0;
    const auto before = listKept();
    if (!before.empty() && before.back().first.first >= stamp) stamp = before.back().first.first;
    for (const auto& [order, p] : before)
        if (order.first == stamp) n = std::max(n, order.second);
    const std::filesystem::path target = dir / (prefix + stamp + (n == 0 ? "" : "-" + std::to_string(n + 1)));
    if (::rename(path.c_str(), target.c_str()) != 0) {
        Log::Error("cannot keep the unreadable " + path.string() + " aside: " + std::strerror(errno));
        return {};
    }
    Log::Info("kept the unreadable " + path.string() + " as " + target.filename().string());

    // The first copy stays; of the others, the newest.
    const auto kept = listKept();
    std::error_code ec;
    for (std::size_t i = 1; i + MAX_UNREADABLE_KEPT < kept.size() + 1; ++i)
        std::filesystem::remove_all(kept[i].second, ec);
    return target.filename().string();
}

bool FileUtils::writeRecord(const std::filesystem::path& path, const std::string& bytes,
                            bool (*isGood)(std::string_view)) {
    if (entryExists(path)) {
        if (const auto current = FileIO::ReadFile(path, FileIO::MAX_SAVE_FILE_BYTES)) {
            // Nothing changed since the last save: keep the file and the older backup as they are.
            if (*current == bytes) return true;
            // Only a good file becomes the backup; a damaged one must not push out the last good copy.
            if (isGood(*current)) {
                // Nor is a backup that cannot be read replaced unseen: it may be all that is left.
                const auto bak = BackupPath(path);
                if (entryExists(bak)) {
                    const auto old = FileIO::ReadFile(bak, FileIO::MAX_SAVE_FILE_BYTES);
                    if (!old || !isGood(*old)) KeepAside(bak);
                }
                if (const auto r = keepAsBackup(path, BackupPath(path), *current); !r)
                    Log::Error("cannot keep a backup of " + path.string() + ": " + r.error);
            } else {
                KeepAside(path);
            }
        } else {
            // Not a file the game can read (too large, a folder, a device): never written over.
            KeepAside(path);
        }
    }
    Log::Info("Save " + path.string());
    if (const auto r = FileIO::WriteFileAtomic(path, bytes); !r) {
        Log::Error("Save failed: " + r.error);
        return false;
    }
    return true;
}

void FileUtils::RemoveStaleTemporaries(const std::filesystem::path& path) {
    std::error_code ec;
    const auto dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::string prefix = path.filename().string() + ".tmp";
    const std::string backupTmp = path.filename().string() + ".bak.tmp";
    std::filesystem::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) == 0 || name.rfind(backupTmp, 0) == 0) std::filesystem::remove(it->path(), ec);
    }
}

}  // namespace Mahjong
