/*
 * Keeps saved games and profile values in SQLite, with a checksum beside each copy of a game to
 * detect damage. Operations bind their values through Statement, while fetch and store turn a
 * table row into Copy values and back. settle repairs a damaged row, read only falls back to the
 * older copy, and commit moves the newest whole copy into the previous slot. open must succeed
 * first: without a connection the operations fail with a message, and profileValue returns its
 * fallback.
 */
#include "services/local/SavedGameStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace platform {

namespace {

// Finalises a statement on every way out.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK;
    }
    // Finalising a null statement does nothing, so this also suits a failed prepare.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return ok_; }
    sqlite3_stmt* get() { return stmt_; }
    void bindText(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's string need not outlive
        // the bind.
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void bindBlob(int index, const std::vector<std::uint8_t>& bytes) {
        // A zero-length blob, not NULL, for empty contents.
        sqlite3_bind_blob(stmt_, index, bytes.empty() ? "" : static_cast<const void*>(bytes.data()),
                          static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    }
    void bindInt(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
    void bindNull(int index) { sqlite3_bind_null(stmt_, index); }
    int step() { return sqlite3_step(stmt_); }
    std::vector<std::uint8_t> blob(int column) {
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
        const int size = sqlite3_column_bytes(stmt_, column);
        // SQLite returns a null pointer for a zero-length blob as well as for NULL, so both become
        // an empty vector here. isNull is what tells them apart.
        return data ? std::vector<std::uint8_t>(data, data + size) : std::vector<std::uint8_t>{};
    }
    bool isNull(int column) { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    std::int64_t integer(int column) { return sqlite3_column_int64(stmt_, column); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

struct Copy {
    std::vector<std::uint8_t> contents;
    std::int64_t sum = 0;
    std::int64_t version = 0;
    // Recomputes the checksum over the contents and compares it with the stored one, so the cost
    // grows with the size of the save.
    bool whole() const { return SavedGameStore::checksum(contents) == sum; }
};

struct Row {
    Copy newest;
    std::optional<Copy> previous;
};

// The game's row, or nothing when it was never written; false on a database error.
bool fetch(sqlite3* db, const std::string& name, std::optional<Row>& out) {
    Statement select(db,
                     "SELECT contents, checksum, version, previous, previous_checksum, "
                     "previous_version FROM saved_games WHERE name = ?1");
    if (!select.ok()) return false;
    select.bindText(1, name);
    const int rc = select.step();
    // No row is a valid answer, reported as true with `out` empty, so callers must check both the
    // return value and the optional.
    if (rc == SQLITE_DONE) {
        out.reset();
        return true;
    }
    if (rc != SQLITE_ROW) return false;
    Row row;
    row.newest = {select.blob(0), select.integer(1), select.integer(2)};
    // This one column decides whether a previous copy exists. An empty previous save still counts,
    // because bindBlob stores it as a zero-length blob and not as NULL.
    if (!select.isNull(3))
        row.previous = Copy{select.blob(3), select.integer(4), select.integer(5)};
    out = std::move(row);
    return true;
}

// The statement replaces the whole row, so the caller has to pass the previous copy again if it is
// to survive. Without one, its three columns are set to NULL together.
bool store(sqlite3* db, const std::string& name, const Copy& newest,
           const std::optional<Copy>& previous) {
    Statement insert(db,
                     "INSERT OR REPLACE INTO saved_games (name, contents, checksum, version, "
                     "previous, previous_checksum, previous_version) VALUES (?1, ?2, ?3, ?4, ?5, "
                     "?6, ?7)");
    if (!insert.ok()) return false;
    insert.bindText(1, name);
    insert.bindBlob(2, newest.contents);
    insert.bindInt(3, newest.sum);
    insert.bindInt(4, newest.version);
    if (previous) {
        insert.bindBlob(5, previous->contents);
        insert.bindInt(6, previous->sum);
        insert.bindInt(7, previous->version);
    } else {
        insert.bindNull(5);
        insert.bindNull(6);
        insert.bindNull(7);
    }
    return insert.step() == SQLITE_DONE;
}

}  // namespace

SavedGameStore::~SavedGameStore() {
    close();
}

// Stored rows depend on this exact result: with another algorithm, existing saves would look
// damaged. Empty contents skip the loop and give the starting value, which as a signed number is
// -3750763034362895579.
std::int64_t SavedGameStore::checksum(const Bytes& bytes) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    std::int64_t sum;
    // SQLite integers are signed 64-bit, so the bits are carried over unchanged instead of
    // converting the value.
    std::memcpy(&sum, &hash, sizeof sum);
    return sum;
}

std::string SavedGameStore::lastError() const {
    return db_ ? sqlite3_errmsg(db_) : "the store is not open";
}

bool SavedGameStore::exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : lastError();
    // The message is allocated by SQLite and must be freed with its own function, after the copy
    // into `error`; freeing null is harmless.
    sqlite3_free(message);
    return false;
}

bool SavedGameStore::open(const std::filesystem::path& file, std::string& error) {
    // Drops an earlier connection so that opening again does not leak its handle.
    close();
    if (sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        // The error text belongs to the connection, so it has to be read before close.
        error = "cannot open " + file.string() + ": " + lastError();
        close();
        return false;
    }
    // Another process (an export, a second copy of the game) may hold the lock for a moment.
    sqlite3_busy_timeout(db_, 5000);
    if (!exec("PRAGMA journal_mode = WAL", error) || !exec("PRAGMA synchronous = FULL", error) ||
        !exec("CREATE TABLE IF NOT EXISTS saved_games (name TEXT PRIMARY KEY, contents BLOB NOT "
              "NULL, checksum INTEGER NOT NULL, version INTEGER NOT NULL, previous BLOB, "
              "previous_checksum INTEGER, previous_version INTEGER)",
              error) ||
        !exec("CREATE TABLE IF NOT EXISTS profile (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
              error)) {
        error = "cannot prepare " + file.string() + ": " + error;
        close();
        return false;
    }
    return true;
}

void SavedGameStore::close() {
    if (db_) sqlite3_close(db_);
    // With the pointer null, isOpen turns false and a second close does nothing.
    db_ = nullptr;
}

bool SavedGameStore::settle(const std::string& name, bool& restored, std::string& error) {
    restored = false;
    if (!db_) return (error = lastError()), false;
    // IMMEDIATE takes the write lock before the row is read, so no other connection can change it
    // between the check and the repair.
    if (!exec("BEGIN IMMEDIATE", error)) return false;
    std::optional<Row> row;
    if (!fetch(db_, name, row)) {
        error = lastError();
        exec("ROLLBACK", error);
        return false;
    }
    // A game never written needs no repair and counts as settled, as does one whose newest copy is
    // whole.
    if (!row || row->newest.whole()) return exec("COMMIT", error);
    if (!row->previous || !row->previous->whole()) {
        // The rollback gets its own string so that its outcome cannot replace the message meant
        // for the caller.
        std::string ignored;
        exec("ROLLBACK", ignored);
        error = "saved game \"" + name + "\" is damaged and has no whole copy";
        return false;
    }
    // The good copy goes into both slots and keeps its version. With a damaged version 5 over a
    // whole version 4, both slots become version 4, and the next commit writes version 5.
    if (!store(db_, name, *row->previous, row->previous)) {
        error = lastError();
        std::string ignored;
        exec("ROLLBACK", ignored);
        return false;
    }
    restored = true;
    return exec("COMMIT", error);
}

bool SavedGameStore::read(const std::string& name, Bytes& out, std::string& error) {
    if (!db_) return (error = lastError()), false;
    std::optional<Row> row;
    if (!fetch(db_, name, row)) return (error = lastError()), false;
    if (!row) {
        out.clear();
        return true;
    }
    // Nothing is written back here; replacing a damaged newest copy is left to settle. If neither
    // copy is whole, `out` stays untouched.
    if (row->newest.whole()) {
        out = std::move(row->newest.contents);
        return true;
    }
    if (row->previous && row->previous->whole()) {
        out = std::move(row->previous->contents);
        return true;
    }
    error = "saved game \"" + name + "\" is damaged and has no whole copy";
    return false;
}

bool SavedGameStore::commit(const std::string& name, const Bytes& bytes, bool failAsFull,
                            std::string& error) {
    if (!db_) return (error = lastError()), false;
    if (!exec("BEGIN IMMEDIATE", error)) return false;
    // The reason is taken by value because one caller passes `error` itself, which this lambda
    // then assigns. It returns false so that callers can roll back and leave in one statement.
    auto rollback = [&](std::string reason) {
        std::string ignored;
        exec("ROLLBACK", ignored);
        error = std::move(reason);
        return false;
    };
    std::optional<Row> row;
    if (!fetch(db_, name, row)) return rollback(lastError());
    std::optional<Copy> previous;
    std::int64_t version = 1;
    if (row) {
        // A damaged newest copy must not push out the older one. With newest 4 damaged and
        // previous 3, the row becomes newest 5 and previous still 3; with 4 whole, it becomes
        // newest 5 and previous 4.
        previous = row->newest.whole() ? std::optional<Copy>(row->newest) : row->previous;
        version = std::max(row->newest.version, previous ? previous->version : 0) + 1;
    }
    if (!store(db_, name, Copy{bytes, checksum(bytes), version}, previous))
        return rollback(lastError());
    // The row has already been written inside the transaction, so the rollback has a real change
    // to undo.
    if (failAsFull) return rollback("database or disk is full (injected write failure)");
    if (!exec("COMMIT", error)) return rollback(error);
    return true;
}

bool SavedGameStore::remove(const std::string& name, std::string& error) {
    if (!db_) return (error = lastError()), false;
    Statement erase(db_, "DELETE FROM saved_games WHERE name = ?1");
    if (!erase.ok()) return (error = lastError()), false;
    erase.bindText(1, name);
    // Deleting a name that has no row also ends in SQLITE_DONE and so succeeds.
    if (erase.step() != SQLITE_DONE) return (error = lastError()), false;
    return true;
}

// A closed store, a database error and a missing key all give the fallback, with no way for the
// caller to tell which it was.
std::string SavedGameStore::profileValue(const std::string& key, const std::string& fallback) {
    if (!db_) return fallback;
    Statement select(db_, "SELECT value FROM profile WHERE key = ?1");
    if (!select.ok()) return fallback;
    select.bindText(1, key);
    if (select.step() != SQLITE_ROW) return fallback;
    const auto* text = sqlite3_column_text(select.get(), 0);
    // The text belongs to the statement. The returned string is built from it before `select` is
    // destroyed, which keeps the pointer valid for long enough.
    return text ? reinterpret_cast<const char*>(text) : fallback;
}

bool SavedGameStore::setProfileValue(const std::string& key, const std::string& value,
                                     std::string& error) {
    if (!db_) return (error = lastError()), false;
    Statement upsert(db_, "INSERT OR REPLACE INTO profile (key, value) VALUES (?1, ?2)");
    if (!upsert.ok()) return (error = lastError()), false;
    upsert.bindText(1, key);
    upsert.bindText(2, value);
    if (upsert.step() != SQLITE_DONE) return (error = lastError()), false;
    return true;
}

}  // namespace platform
