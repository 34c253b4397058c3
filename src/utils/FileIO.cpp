/*
 * Reads whole files under a byte limit and replaces files by way of a temporary one. A read checks
 * the opened descriptor before taking any bytes, then counts what arrives instead of relying on
 * the reported size. A write goes through a fixed order of write, flush, close and rename, and a
 * failure at any of these steps removes the temporary file and returns the system's error text.
 * The probe and the listener are process-wide hooks called from inside the write, on the writing
 * thread.
 */
#include "utils/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace Mahjong::FileIO {
namespace {

// Reads errno, so callers build this text before the close and unlink that could overwrite it.
std::string errnoText(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Closes the descriptor when the read is done, whichever way it ends.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t maxBytes, std::string* error) {
    auto fail = [&](std::string problem) -> std::optional<std::string> {
        if (error) *error = std::move(problem);
        return std::nullopt;
    };
    // O_NONBLOCK: opening a FIFO for reading would wait for a writer; the type check below
    // refuses it before any read.
    Descriptor d;
    do {
        d.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (d.fd < 0 && errno == EINTR);
    if (d.fd < 0) return fail(std::strerror(errno));
    struct stat st {};
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the path is renamed over meanwhile.
    if (::fstat(d.fd, &st) != 0) return fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail("is a directory");
    if (!S_ISREG(st.st_mode)) return fail("is not a regular file");
    // An early refusal that saves the read; the count after the loop decides for a file that
    // grows.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return fail("is larger than " + std::to_string(maxBytes) + " bytes");
    const int flags = ::fcntl(d.fd, F_GETFL);
    if (flags >= 0) ::fcntl(d.fd, F_SETFL, flags & ~O_NONBLOCK);

    // The size may change under us: read until the end, but never past the limit + 1.
    std::string bytes;
    // The spare byte lets the end show without growing the buffer: a 10-byte file gets 11 bytes,
    // the first read can fill 10 and the next returns 0.
    bytes.resize(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), maxBytes) + 1);
    std::size_t used = 0;
    while (true) {
        if (used == bytes.size()) {
            // A full buffer of maxBytes + 1 already proves the file too large, so reading stops
            // here.
            if (bytes.size() > maxBytes) break;
            bytes.resize(std::min(maxBytes + 1, bytes.size() * 2 + 4096));
        }
        const ssize_t n = ::read(d.fd, bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::string("cannot read: ") + std::strerror(errno));
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    if (used > maxBytes) return fail("is larger than " + std::to_string(maxBytes) + " bytes");
    bytes.resize(used);
    return bytes;
}

bool ExistsAndIsNotRegular(const std::filesystem::path& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts as regular. Any failure of
    // stat, not just a missing path, gives false.
    if (::stat(path.c_str(), &st) != 0) return false;
    return !S_ISREG(st.st_mode);
}

namespace {
std::atomic<WriteListener> writeListener{nullptr};
WriteProbe writeProbe;

// Writes the bytes whole to the descriptor; false with errno set when it cannot.
bool writeAll(int fd, const char* p, std::size_t left) {
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

Result WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path tmp = path;
    // The process id and the counter keep writes running at the same time, in this process or
    // another, off each other's temporary file.
    tmp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return {false, errnoText("cannot create", tmp)};

    // A copy, so all stages of this write report to the same probe.
    const WriteProbe probe = writeProbe;
    // Without a probe the split is at the end, and the second writeAll gets zero bytes and
    // succeeds at once.
    const std::size_t split = probe.reached ? std::min(probe.splitAt, bytes.size()) : bytes.size();
    bool written = writeAll(fd, bytes.data(), split);
    if (written && probe.reached) probe.reached(path, WriteStage::TemporaryPart, split);
    if (written) written = writeAll(fd, bytes.data() + split, bytes.size() - split);
    if (!written) {
        Result r{false, errnoText("cannot write", tmp)};
        ::close(fd);
        ::unlink(tmp.c_str());
        return r;
    }
    // Flushed before the rename; otherwise a power loss could leave the new name on a file whose
    // bytes never reached the disk.
    if (::fsync(fd) != 0) {
        Result r{false, errnoText("cannot flush", tmp)};
        ::close(fd);
        ::unlink(tmp.c_str());
        return r;
    }
    // close can still report a failed write, so the old file is kept until it succeeds.
    if (::close(fd) != 0) {
        Result r{false, errnoText("cannot close", tmp)};
        ::unlink(tmp.c_str());
        return r;
    }
    if (probe.reached) probe.reached(path, WriteStage::TemporaryComplete, bytes.size());
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Result r{false, errnoText("cannot replace", path)};
        ::unlink(tmp.c_str());
        return r;
    }
    // Make the rename itself durable.
    const auto dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // By now the file is replaced, so a folder that cannot be opened does not turn the result into
    // a failure.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    if (probe.reached) probe.reached(path, WriteStage::Replaced, bytes.size());
    // Loaded once, so the pointer tested is the pointer called.
    if (WriteListener listener = writeListener.load()) listener(path);
    return {true, {}};
}

void SetWriteListener(WriteListener listener) { writeListener.store(listener); }

void SetWriteProbe(WriteProbe probe) { writeProbe = probe; }

}  // namespace Mahjong::FileIO
