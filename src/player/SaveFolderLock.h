#pragma once
// One copy of the game per save folder. Two copies writing one folder would delete each
// other's in-flight temporary files and overwrite each other's saves, so the game takes
// an exclusive lock on "<folder>/mahjong.lock" before it touches its saves, and holds it
// for the whole run. The lock is the kernel's (flock): it goes with the process, so a
// copy that crashed leaves no stale lock behind. The lock fails closed: when it cannot be
// made or taken (the lock's place holds a folder or a symlink, the file system refuses
// locks) the game does not start, since nothing would keep a second copy out.

#include <filesystem>
#include <string>

namespace Mahjong {

class SaveFolderLock {
public:
    static constexpr const char* LOCK_FILE_NAME = "mahjong.lock";

    enum class Status {
        Held,    // this process holds the folder
        InUse,   // another copy of the game holds it
        Failed,  // the lock file cannot be made or locked (the reason is in error())
    };

    explicit SaveFolderLock(std::filesystem::path folder);
    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    Status status() const { return status_; }
    bool held() const { return status_ == Status::Held; }
    const std::string& error() const { return error_; }
    const std::filesystem::path& folder() const { return folder_; }

    // Whether some lock of this process holds the folder now.
    static bool IsHeldByThisProcess(const std::filesystem::path& folder);

private:
    std::filesystem::path folder_;
    int fd_ = -1;
    Status status_ = Status::Failed;
    std::string error_;
};

}  // namespace Mahjong
