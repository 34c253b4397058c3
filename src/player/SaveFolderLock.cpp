/*
 * Locks a file in the save folder and lists that folder in process-wide state. The constructor
 * lists it only once the lock is taken, and the destructor undoes both. The static query reads the
 * list under the shared mutex, not the file.
 */
#include "player/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace Mahjong {
namespace {

// Resolves symlinks and dots so that two spellings of one folder compare equal; on an error it
// only tidies the path's text.
std::filesystem::path normal(const std::filesystem::path& folder) {
    std::error_code ec;
    auto p = std::filesystem::weakly_canonical(folder, ec);
    return ec ? folder.lexically_normal() : p;
}

std::mutex& heldMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::filesystem::path>& heldFolders() {
    static std::vector<std::filesystem::path> folders;
    return folders;
}

}  // namespace

SaveFolderLock::SaveFolderLock(std::filesystem::path folder) : folder_(normal(folder)) {
    const auto file = folder_ / LOCK_FILE_NAME;
    // O_NOFOLLOW: a symlink in the lock's place is refused, not followed to a file some
    // other copy may lock under another name. A lock file the folder keeps read-only is
    // locked all the same.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // Kept because a retry can overwrite errno; the message gives the first failure.
    const int openError = errno;
    if (fd_ < 0 && openError == EACCES) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) {
        error_ = "cannot make " + file.string() + ": " + std::strerror(openError);
        return;
    }
    // A second lock object for this folder in the same process also ends as InUse, since flock
    // belongs to each separate open.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            status_ = Status::InUse;
        } else {
            error_ = "cannot lock " + file.string() + ": " + std::strerror(errno);
        }
        ::close(fd_);
        // Tells the destructor there is nothing to unlist or close.
        fd_ = -1;
        return;
    }
    status_ = Status::Held;
    std::lock_guard lock(heldMutex());
    heldFolders().push_back(folder_);
}

SaveFolderLock::~SaveFolderLock() {
    if (fd_ < 0) return;
    {
        // Unlisted before the close, so the list never names a folder already released.
        std::lock_guard lock(heldMutex());
        auto& v = heldFolders();
        if (auto it = std::find(v.begin(), v.end(), folder_); it != v.end()) v.erase(it);
    }
    ::close(fd_);  // releases the lock
}

bool SaveFolderLock::IsHeldByThisProcess(const std::filesystem::path& folder) {
    const auto key = normal(folder);
    std::lock_guard lock(heldMutex());
    const auto& v = heldFolders();
    return std::find(v.begin(), v.end(), key) != v.end();
}

}  // namespace Mahjong
