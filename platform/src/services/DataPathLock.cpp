/*
 * Keeps a data path to one process at a time with an exclusive flock on a file in it. The lock
 * lasts as long as the descriptor that the returned object owns; the file's content only serves
 * the error message.
 */
#include "platform/services/DataPathLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

std::unique_ptr<DataPathLock> DataPathLock::take(const std::filesystem::path& dataPath,
                                                 std::string& error) {
    const std::filesystem::path file = dataPath / fileName;
    // Opened without O_TRUNC, so a failed attempt leaves the holder's number readable. O_CLOEXEC
    // keeps programs started later from inheriting the lock.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot lock the data path " + dataPath.string() + ": " + file.string() + ": " +
                std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, as pread and close may overwrite errno.
        const int code = errno;
        // The holder wrote its process number in the file.
        char holder[32] = {};
        const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
        std::string pid(holder, n > 0 ? static_cast<std::size_t>(n) : 0);
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
        ::close(fd);
        if (code == EWOULDBLOCK)
            error = "the data path " + dataPath.string() + " is in use by another skyrotor" +
                    (pid.empty() ? std::string() : " (process " + pid + ")") +
                    "; close that game first, or give another --data-dir";
        else
            error = "cannot lock the data path " + dataPath.string() + ": " + file.string() + ": " +
                    std::strerror(code);
        return nullptr;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, or "99" written over "12345" would leave old digits behind. A failure here is
    // ignored because the lock is already held.
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    return std::unique_ptr<DataPathLock>(new DataPathLock(fd));
}

// Closing releases the lock. The file stays, and a leftover one blocks nobody.
DataPathLock::~DataPathLock() {
    ::close(fd_);
}

}  // namespace platform
