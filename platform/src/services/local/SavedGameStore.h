#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace platform {

// The saved games and the player's profile in one SQLite file. The journal is a write-ahead log
// with synchronous FULL, and each commit is one transaction, so a process killed at any point
// leaves the old or the new contents. Each saved game keeps two copies, each with its checksum:
// the newest and the one it replaced (the last known good copy). All SQL binds its values.
class SavedGameStore {
public:
    using Bytes = std::vector<std::uint8_t>;

    SavedGameStore() = default;
    ~SavedGameStore();
    SavedGameStore(const SavedGameStore&) = delete;
    SavedGameStore& operator=(const SavedGameStore&) = delete;

    // Opens (creating) the file and its tables; false with the message.
    bool open(const std::filesystem::path& file, std::string& error);
    bool isOpen() const { return db_ != nullptr; }
    void close();

    // Settles the game before use under "last known good": a damaged newest copy is replaced by
    // the copy before it (`restored` then true). False when no copy is whole.
    bool settle(const std::string& name, bool& restored, std::string& error);
    // The newest whole copy; empty for a game never written.
    bool read(const std::string& name, Bytes& out, std::string& error);
    // Makes `bytes` the newest copy; the copy it replaces becomes the last known good one (a
    // damaged newest copy is dropped instead, keeping the older good one). `failAsFull` rolls
    // the transaction back as a full disk would.
    bool commit(const std::string& name, const Bytes& bytes, bool failAsFull, std::string& error);
    bool remove(const std::string& name, std::string& error);

    std::string profileValue(const std::string& key, const std::string& fallback);
    bool setProfileValue(const std::string& key, const std::string& value, std::string& error);

    static std::int64_t checksum(const Bytes& bytes);

private:
    bool exec(const char* sql, std::string& error);
    std::string lastError() const;

    sqlite3* db_ = nullptr;
};

}  // namespace platform
