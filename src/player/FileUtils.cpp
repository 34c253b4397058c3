#include "player/FileUtils.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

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
        if (::rename(linkTmp.c_str(), backup.c_str()) == 0) return {true, {}};
        ::unlink(linkTmp.c_str());
    }
    return FileIO::WriteFileAtomic(backup, currentBytes);
}

}  // namespace

bool FileUtils::writeRecord(const std::filesystem::path& path, const std::string& bytes,
                            bool (*isGood)(std::string_view)) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        if (const auto current = FileIO::ReadFile(path)) {
            // Nothing changed since the last save: keep the file and the older backup as they are.
            if (*current == bytes) return true;
            // Only a good file becomes the backup; a damaged one must not push out the last good copy.
            if (isGood(*current)) {
                if (const auto r = keepAsBackup(path, BackupPath(path), *current); !r)
                    Log::Error("cannot keep a backup of " + path.string() + ": " + r.error);
            }
        }
    }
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
