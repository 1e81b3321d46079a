#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// One game process's claim on a data path: an exclusive lock on the file "skyrotor.lock" in it,
// held until the object is destroyed. The system lets go of it however the process ends (a
// crash or a kill included), so a lock file left behind never blocks the next start. A second
// game on a data path in use is refused instead of overwriting the saves of the first; what
// only reads the saved games (an export) needs no lock.
class DataPathLock {
public:
    // The lock, or nothing when the data path is in use or the file cannot be made; `error`
    // then names the data path and says why.
    static std::unique_ptr<DataPathLock> take(const std::filesystem::path& dataPath,
                                              std::string& error);
    ~DataPathLock();
    DataPathLock(const DataPathLock&) = delete;
    DataPathLock& operator=(const DataPathLock&) = delete;

    static constexpr const char* fileName = "skyrotor.lock";

private:
    explicit DataPathLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform
