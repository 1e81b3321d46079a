/*
 * Reads whole regular files under a size cap and writes files so that a reader finds either the
 * old contents or the new, never a half. Both functions return false with a reason in words, and
 * the reader leaves its output text alone until it has succeeded. Descriptor closes the file on
 * each early return, and writeAll() carries both the direct and the temporary-file way of writing.
 */
#include "platform/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

std::string reason(int code) {
    return std::strerror(code);
}

// Owns one file descriptor. A negative value holds nothing, so the result of a failed open can be
// wrapped and then tested with get(). Copying is barred because two owners would close the same
// number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closing reports the last write errors of some file systems; so it is checked too.
    bool close() {
        // The member is cleared first so the destructor does not close the number again, even when
        // this close fails.
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// write() may take only part of the bytes, so the loop drops what was taken and goes on. An
// interrupted call is simply repeated.
bool writeAll(int fd, std::string_view bytes, int& code) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so it is reported as a full disk instead of
            // with a stale code.
            code = n < 0 ? errno : ENOSPC;
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

}  // namespace

// Whole multiples of a MiB are shortened and the rest stay exact: 2097152 gives "2 MiB", 1500000
// gives "1500000 bytes".
std::string byteSize(std::size_t bytes) {
    constexpr std::size_t mib = std::size_t(1) << 20;
    if (bytes >= mib && bytes % mib == 0) return std::to_string(bytes / mib) + " MiB";
    return std::to_string(bytes) + " bytes";
}

bool readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& text,
                     std::string& error) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        error = reason(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        error = reason(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "a directory, not a file" : "not a regular file";
        return false;
    }
    // This refuses a big file before any memory is taken for it; the loop below enforces the cap
    // again on what is really read.
    if (std::uintmax_t(info.st_size) > maxBytes) {
        error = "larger than " + byteSize(maxBytes);
        return false;
    }
    std::string read;
    read.resize(std::size_t(info.st_size));
    std::size_t have = 0;
    // The file may grow while it is read: one byte past the cap is enough to refuse it.
    while (true) {
        if (have == read.size()) {
            if (read.size() > maxBytes) {
                error = "larger than " + byteSize(maxBytes);
                return false;
            }
            // A full buffer must grow before the read that finds the end. With a cap of 10000 and
            // a 3000-byte file, it goes to 6000, and if the file keeps growing, to 10001; filling
            // that proves the file too large.
            read.resize(std::min(maxBytes + 1, std::max<std::size_t>(read.size() * 2, 4096)));
        }
        ssize_t n = ::read(fd.get(), read.data() + have, read.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = reason(errno);
            return false;
        }
        if (n == 0) break;
        have += std::size_t(n);
    }
    read.resize(have);
    text = std::move(read);
    return true;
}

bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string& error) {
    auto fail = [&](int code) {
        error = file.string() + ": " + reason(code);
        return false;
    };
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        // Devices and pipes are written in place, because a rename would put a plain file where
        // they stood.
        if (S_ISDIR(info.st_mode)) return fail(EISDIR);
        Descriptor fd(::open(file.c_str(), O_WRONLY | O_CLOEXEC));
        int code = 0;
        if (fd.get() < 0) return fail(errno);
        if (!writeAll(fd.get(), bytes, code)) return fail(code);
        if (!fd.close()) return fail(errno);
        return true;
    }

    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // The temporary file sits in the target's own folder because rename() cannot cross file
    // systems. mkstemp() replaces the X's in this string, which then holds the real name for the
    // unlink and rename.
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    Descriptor fd(::mkstemp(temporary.data()));
    if (fd.get() < 0) return fail(errno);
    // The error code arrives as an argument, so errno is read before unlink() can change it.
    auto discard = [&](int code) {
        ::unlink(temporary.c_str());
        return fail(code);
    };
    int code = 0;
    if (!writeAll(fd.get(), bytes, code)) return discard(code);
    // The data must reach the disk before the rename, or a power cut could leave the final name on
    // an empty or partial file.
    if (::fsync(fd.get()) != 0) return discard(errno);
    // mkstemp makes the file private; a replaced file keeps what the umask gives a new one.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd.get(), 0666 & ~mask);
    if (!fd.close()) return discard(errno);
    if (::rename(temporary.c_str(), file.c_str()) != 0) return discard(errno);
    // The rename itself lives in the folder; without this a power cut could still undo it.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return true;
}

}  // namespace platform
