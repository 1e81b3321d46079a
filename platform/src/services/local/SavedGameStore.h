#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/local/SavedGameCopy.h"

struct sqlite3;

namespace platform {

// The saved games and the player's profile. The database is one SQLite file with a write-ahead
// log and synchronous FULL; each commit is one transaction, so a process killed at any point
// leaves the old or the new contents. Each saved game keeps three copies, each sealed by its
// checksum: in the database the newest and the one it replaced (the last known good copy), and
// the newest once more in a file of its own beside the database (SavedGameFiles), so that one
// damaged spot never takes the newest contents. A read uses the newest copy that is whole; an
// open mends the others from it. A damaged copy that may hold more than the copy used is kept
// in a file before anything is written over it, and a warning says where. A database too
// damaged to open is kept beside the new one made from what could be read of it. All SQL binds
// its values; no call waits for a lock another program holds (busy()).
class SavedGameStore {
public:
    using Bytes = std::vector<std::uint8_t>;
    // ReadOnly writes nothing, not even a mend: a missing database is an empty one.
    enum class Access { ReadWrite, ReadOnly };

    SavedGameStore() = default;
    ~SavedGameStore();
    SavedGameStore(const SavedGameStore&) = delete;
    SavedGameStore& operator=(const SavedGameStore&) = delete;

    // Opens (ReadWrite: creating) the database `file` and its tables; the second copies go in
    // the folder "saved-games" beside it. False with the message.
    bool open(const std::filesystem::path& file, std::string& error,
              Access access = Access::ReadWrite);
    bool isOpen() const { return open_; }
    void close();
    // Where the warnings about damage go (the game's log); nowhere until set.
    void setWarnings(std::function<void(const std::string&)> warn) { warn_ = std::move(warn); }
    // The last call failed only because another program holds the database's write lock: it
    // changed nothing and may be tried again.
    bool busy() const { return busy_; }

    // Settles the game before use: the copies that are damaged or behind are mended from the
    // newest whole one. `restored` is true when a damaged copy may have held more than the one
    // now used (that copy is first kept in a file, and a warning says so; one that cannot be
    // kept is not written over). False when no copy is whole.
    bool settle(const std::string& name, bool& restored, std::string& error);
    // The newest whole copy; empty for a game never written.
    bool read(const std::string& name, Bytes& out, std::string& error);
    // Makes `bytes` the newest copy; the copy it replaces becomes the last known good one.
    // `failAsFull` rolls the transaction back as a full disk would.
    bool commit(const std::string& name, const Bytes& bytes, bool failAsFull, std::string& error);
    bool remove(const std::string& name, std::string& error);

    std::string profileValue(const std::string& key, const std::string& fallback);
    bool setProfileValue(const std::string& key, const std::string& value, std::string& error);

private:
    struct Row {
        SavedGameCopy newest;
        std::optional<SavedGameCopy> previous;
    };
    struct Choice;

    bool openDatabase(std::string& error);
    // Keeps a database that cannot be used beside a new one holding what could be read of it.
    bool replaceDamaged(const std::string& why, std::string& error);
    bool fetch(const std::string& name, std::optional<Row>& out, std::string& error);
    bool storeRow(const std::string& name, const Row& row, std::string& error);
    bool choose(const std::string& name, Choice& choice, std::string& error);
    // Warns of each damaged copy, and, when `keep`, first keeps those that may hold more than
    // the copy used in files of their own. True when there was such a copy; `unkept` says why
    // one could not be kept.
    bool keepLost(const std::string& name, const Choice& choice, bool keep, std::string& unkept);
    // Rewrites the copies that are damaged or behind from the newest whole one, as far as it can
    // now (a warning says what it could not).
    void mend(const std::string& name, const Choice& choice);
    bool writable(std::string& error) const;
    bool exec(const char* sql, std::string& error);
    // Takes the failure of the last call on the database: its message, and whether it was busy.
    bool failed(std::string& error);
    void warn(const std::string& text) const;

    std::filesystem::path file_;
    Access access_ = Access::ReadWrite;
    SavedGameFiles files_;
    sqlite3* db_ = nullptr;  // none for a read-only store whose database is missing or damaged
    bool open_ = false;
    bool busy_ = false;
    std::function<void(const std::string&)> warn_;
};

}  // namespace platform
