/*
 * Keeps each saved game as a database row with its newest and previous copies, plus the newest
 * again in a file, and uses the newest whole one. open() checks the database and replaces a
 * damaged one, filling the new one with what could be salvaged. read(), settle() and commit() all
 * start from choose(); the last two then pass damaged copies through keepLost() before writing
 * over them. failed() turns SQLite's last error into a message and sets `busy_`, which tells a
 * lock held elsewhere from a lasting error. open() must succeed before games can be read or
 * written.
 */
#include "services/local/SavedGameStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <system_error>

#include "services/local/DamagedDatabase.h"
#include "services/local/SqliteStatement.h"

namespace platform {

namespace {

// The tables as made here; the database holds each one's text, which must still read so.
struct Table {
    const char* name;
    const char* columns;
    std::string create() const {
        return std::string("CREATE TABLE IF NOT EXISTS ") + name + " " + columns;
    }
    // SQLite keeps a table's text without IF NOT EXISTS, so the text to compare with is built
    // separately from the one that is run.
    std::string asStored() const { return std::string("CREATE TABLE ") + name + " " + columns; }
};
// A change to this text, even in its spacing, no longer matches the tables in existing databases,
// and openDatabase() then treats those as damaged. The three previous columns may be null because
// a first commit has no copy before it.
const Table gamesTable{"saved_games",
                       "(name TEXT PRIMARY KEY, contents BLOB NOT NULL, checksum INTEGER NOT "
                       "NULL, version INTEGER NOT NULL, previous BLOB, previous_checksum "
                       "INTEGER, previous_version INTEGER)"};
const Table profileTable{"profile", "(key TEXT PRIMARY KEY, value TEXT NOT NULL)"};

bool isDamage(int code) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xff is 11, SQLITE_CORRUPT.
    code &= 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// SQLite's messages quote what it read, damaged bytes included; the log takes UTF-8 only.
std::string plainText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xe  ? 3
                                   : (lead >> 3) == 0x1e ? 4
                                                         : 0;
        // A sequence cut off by the end of the text or lacking a continuation byte costs one '?'
        // for its lead byte alone, and the scan resumes at the next byte: E2 28 41 gives "?(A".
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) >> 6) == 0x2;
        if (!valid) {
            out += '?';
            ++i;
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
    return out;
}

std::string quoted(const std::string& name) {
    return "saved game \"" + name + "\"";
}

}  // namespace

// What choose() found for one game. `best` is empty when no copy is whole, and `older` has a
// strictly lower version than `best`, so a second copy of the same version does not count as the
// one before.
struct SavedGameStore::Choice {
    std::optional<Row> row;              // as the database holds it
    std::optional<SavedGameCopy> file;   // the second copy
    std::optional<SavedGameCopy> best;   // the newest whole copy
    std::optional<SavedGameCopy> older;  // the newest whole copy before it
    struct Damaged {
        SavedGameCopy copy;
        std::string where;
        bool mayHoldMore = false;  // than `best`
    };
    std::vector<Damaged> damaged;

    bool exists() const { return row || file; }
};

SavedGameStore::~SavedGameStore() {
    close();
}

void SavedGameStore::warn(const std::string& text) const {
    if (warn_) warn_(plainText(text));
}

// Reads the connection's last error, so it must be called before another SQLite call replaces it.
// It returns false in every case, which lets callers write `return failed(error)`.
bool SavedGameStore::failed(std::string& error) {
    const int code = db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_MISUSE;
    busy_ = code == SQLITE_BUSY || code == SQLITE_LOCKED;
    error = db_ ? plainText(sqlite3_errmsg(db_)) : "the store is not open";
    if (busy_)
        error = "another program holds the write lock of " + file_.string() + " (" + error + ")";
    return false;
}

bool SavedGameStore::exec(const char* sql, std::string& error) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    return failed(error);
}

bool SavedGameStore::writable(std::string& error) const {
    if (!open_) return (error = "the store is not open"), false;
    if (access_ == Access::ReadOnly) return (error = "the store is open for reading only"), false;
    return true;
}

bool SavedGameStore::open(const std::filesystem::path& file, std::string& error, Access access) {
    close();
    file_ = file;
    access_ = access;
    // Set before openDatabase(), which names this folder in its warning; fetches of games look
    // here even when there is no database handle.
    files_ = SavedGameFiles(file.parent_path() / "saved-games");
    busy_ = false;
    if (!openDatabase(error)) {
        // SQLite can hand back a connection even when opening fails, and this frees it. close()
        // leaves `busy_` alone, so the caller can still ask whether a lock was the cause.
        close();
        return false;
    }
    open_ = true;
    return true;
}

bool SavedGameStore::openDatabase(std::string& error) {
    std::error_code ec;
    // A read-only open with no database file succeeds with `db_` null; fetch() then finds no rows
    // and reads rest on the second copies.
    if (access_ == Access::ReadOnly && !std::filesystem::exists(file_, ec)) return true;
    const int flags = access_ == Access::ReadOnly ? SQLITE_OPEN_READONLY
                                                  : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(file_.string().c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        error = "cannot open " + file_.string() + ": " + (db_ ? sqlite3_errmsg(db_) : "no memory");
        return false;
    }
    // No busy timeout: a lock another program holds fails the call at once (busy()), and the
    // services try it again later instead of stopping the game's frame.
    std::string why;
    // Stops at the first statement that fails, with its reason in `why`. Read-only access skips
    // all of them, since they would write.
    bool ok = access_ == Access::ReadOnly ||
              (exec("PRAGMA journal_mode = WAL", why) && exec("PRAGMA synchronous = FULL", why) &&
               exec(gamesTable.create().c_str(), why) && exec(profileTable.create().c_str(), why));
    if (ok &&
        (!DamagedDatabase::intact(db_, why) ||
         !DamagedDatabase::tableAsMade(db_, gamesTable.name, gamesTable.asStored(), why) ||
         !DamagedDatabase::tableAsMade(db_, profileTable.name, profileTable.asStored(), why))) {
        ok = false;
    } else if (!ok && (busy_ || !isDamage(sqlite3_errcode(db_)))) {
        error = "cannot prepare " + file_.string() + ": " + why;
        return false;
    }
    if (ok) return true;
    if (access_ == Access::ReadOnly) {
        warn(file_.string() + " is damaged (" + why + "); only the second copies in " +
             files_.folder().string() + " are read");
        // The store still counts as open with `db_` null, the same state as a read-only open
        // without a database file.
        sqlite3_close(db_);
        db_ = nullptr;
        return true;
    }
    return replaceDamaged(why, error);
}

bool SavedGameStore::replaceDamaged(const std::string& why, std::string& error) {
    // The order matters: salvage needs the damaged database still connected, and the connection
    // must be closed before the file is moved out of the way for a new one.
    DamagedDatabase::Salvage salvage = DamagedDatabase::salvage(db_);
    sqlite3_close(db_);
    db_ = nullptr;
    const std::filesystem::path kept = DamagedDatabase::setAside(file_, error);
    if (kept.empty()) return false;
    if (sqlite3_open_v2(file_.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK ||
        !exec("PRAGMA journal_mode = WAL", error) || !exec("PRAGMA synchronous = FULL", error) ||
        !exec(gamesTable.create().c_str(), error) || !exec(profileTable.create().c_str(), error) ||
        !exec("BEGIN", error)) {
        error = "cannot make a new " + file_.string() + ": " + error;
        return false;
    }
    // One transaction holds all the salvaged rows, so a failure partway commits none of them.
    // storeRow() writes the checksums it is given without sealing anew, so a copy that does not
    // match its own still fails whole() later.
    for (const auto& game : salvage.games)
        if (!storeRow(game.name, {game.newest, game.previous}, error)) return false;
    for (const auto& [key, value] : salvage.profile)
        if (!setProfileValue(key, value, error)) return false;
    if (!exec("COMMIT", error)) return false;
    warn(file_.string() + " is damaged (" + why + "); it is kept as " + kept.string() +
         ", and a new one holds what could be read of it (" + std::to_string(salvage.games.size()) +
         " saved games); the second copies make up the rest");
    return true;
}

void SavedGameStore::close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    open_ = false;
}

bool SavedGameStore::fetch(const std::string& name, std::optional<Row>& out, std::string& error) {
    // Success with `out` empty means there is no such row; false is kept for real errors.
    out.reset();
    if (!db_) return true;
    SqliteStatement select(db_,
                           "SELECT contents, checksum, version, previous, previous_checksum, "
                           "previous_version FROM saved_games WHERE name = ?1");
    if (!select.ok()) {
        // A read-only look at a database the game has not yet made its tables in.
        if (access_ == Access::ReadOnly &&
            std::string(sqlite3_errmsg(db_)).starts_with("no such table"))
            return true;
        return failed(error);
    }
    select.bindText(1, name);
    const int rc = select.step();
    if (rc == SQLITE_DONE) return true;
    if (rc != SQLITE_ROW) return failed(error);
    Row row;
    row.newest = {select.blob(0), select.integer(1), select.integer(2)};
    // storeRow() sets the three previous columns to null together, so testing one of them is
    // enough.
    if (!select.isNull(3))
        row.previous = SavedGameCopy{select.blob(3), select.integer(4), select.integer(5)};
    out = std::move(row);
    return true;
}

// Replaces the whole row, so a caller that wants to keep the previous copy must pass it in again.
// It opens no transaction of its own.
bool SavedGameStore::storeRow(const std::string& name, const Row& row, std::string& error) {
    SqliteStatement insert(db_,
                           "INSERT OR REPLACE INTO saved_games (name, contents, checksum, version, "
                           "previous, previous_checksum, previous_version) VALUES (?1, ?2, ?3, "
                           "?4, ?5, ?6, ?7)");
    if (!insert.ok()) return failed(error);
    insert.bindText(1, name);
    insert.bindBlob(2, row.newest.contents);
    insert.bindInt(3, row.newest.sum);
    insert.bindInt(4, row.newest.version);
    if (row.previous) {
        insert.bindBlob(5, row.previous->contents);
        insert.bindInt(6, row.previous->sum);
        insert.bindInt(7, row.previous->version);
    } else {
        insert.bindNull(5);
        insert.bindNull(6);
        insert.bindNull(7);
    }
    return insert.step() == SQLITE_DONE || failed(error);
}

bool SavedGameStore::choose(const std::string& name, Choice& choice, std::string& error) {
    choice = {};
    if (!fetch(name, choice.row, error)) return false;
    std::string unreadable;
    // An unreadable second copy is only a warning, because the database's copies may still serve;
    // a failed fetch above ends the choice instead.
    if (!files_.read(name, choice.file, unreadable))
        warn(quoted(name) + ": its second copy cannot be read (" + unreadable + ")");
    struct Candidate {
        // Points into `choice.row` or `choice.file`, which must stay unchanged until both loops
        // are done.
        const SavedGameCopy* copy;
        std::string where;
    };
    std::vector<Candidate> all;
    const std::string database = file_.filename().string();
    if (choice.row) {
        all.push_back({&choice.row->newest, database});
        if (choice.row->previous)
            all.push_back({&*choice.row->previous, database + " (the copy before the newest)"});
    }
    if (choice.file) all.push_back({&*choice.file, files_.pathOf(name).string()});
    // On equal versions the first whole candidate stays, so the database wins over the file. With
    // row 7, previous 6 and file 7, `best` is the row's 7 and `older` becomes 6.
    for (const Candidate& c : all)
        if (c.copy->whole() && (!choice.best || c.copy->version > choice.best->version))
            choice.best = *c.copy;
    // Needs the final `best`, hence a second pass. If the row's 7 is damaged, previous 6 is whole
    // and the file holds a whole 7, nothing is lost; if the file holds 6 too, the damaged 7 may
    // hold more, unless its contents equal those of 6.
    for (const Candidate& c : all) {
        if (c.copy->whole()) {
            if (c.copy->version < choice.best->version &&
                (!choice.older || c.copy->version > choice.older->version))
                choice.older = *c.copy;
            continue;
        }
        // A damaged copy of the same version as the one used, or of an older one, held nothing
        // more; one of its own contents neither.
        const bool mayHoldMore = !choice.best || (c.copy->version > choice.best->version &&
                                                  c.copy->contents != choice.best->contents);
        choice.damaged.push_back({*c.copy, c.where, mayHoldMore});
    }
    return true;
}

// Returns whether some damaged copy may hold more than `best`. With `keep` such copies are saved
// to files of their own first; `unkept` stays empty unless one of those saves failed, and callers
// must then not write over the copies.
bool SavedGameStore::keepLost(const std::string& name, const Choice& choice, bool keep,
                              std::string& unkept) {
    bool lost = false;
    const std::string best =
        choice.best ? "version " + std::to_string(choice.best->version) : std::string();
    for (const Choice::Damaged& d : choice.damaged) {
        if (!d.mayHoldMore) {
            warn(quoted(name) + ": a copy in " + d.where + " failed its checksum; " + best +
                 ", which is whole, is used (nothing is lost)");
            continue;
        }
        lost = true;
        std::string what =
            quoted(name) + ": the newest copy, in " + d.where + ", failed its checksum; ";
        // Without a whole copy there is nothing to put in the damaged one's place, so it stays
        // where it is even when `keep` is set.
        if (!choice.best) {
            warn(what + "no copy is whole, and nothing is changed");
            continue;
        }
        if (!keep) {
            warn(what + best + ", the newest whole copy, is read instead; nothing is changed");
            continue;
        }
        std::string error;
        const std::filesystem::path kept = files_.keepDamaged(name, d.copy, error);
        if (kept.empty()) {
            unkept = error;
            warn(what + "it cannot be kept (" + error + "), so nothing is written over it");
            continue;
        }
        warn(what + "it is kept in " + kept.string() + ", and " + best +
             ", the newest whole copy, is used instead");
    }
    return lost;
}

// Needs `choice.best` and a writable store, and must run after keepLost() has kept what may be
// lost, since it overwrites the damaged copies. Failures are warnings only, because the whole copy
// has already been found.
void SavedGameStore::mend(const std::string& name, const Choice& choice) {
    const SavedGameCopy& best = *choice.best;
    const std::optional<Row>& row = choice.row;
    // With an `older` copy the row must hold exactly that one, whole; without one, a previous copy
    // is wrong only if it is damaged, and mending then clears it.
    const bool previousRight = row && (choice.older ? row->previous && row->previous->whole() &&
                                                          row->previous->sameAs(*choice.older)
                                                    : !row->previous || row->previous->whole());
    std::string why;
    if (!row || !row->newest.whole() || !row->newest.sameAs(best) || !previousRight) {
        if (!exec("BEGIN IMMEDIATE", why) ||
            !storeRow(name, {SavedGameCopy::sealed(best.contents, best.version), choice.older},
                      why) ||
            !exec("COMMIT", why)) {
            // Covers a failure at any of the three steps; if BEGIN itself failed there is nothing
            // to undo, and the result is ignored.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            // The copies stay as they are until the next open or commit; the read is whole.
            warn(quoted(name) + ": its copies in " + file_.filename().string() +
                 " cannot be mended now: " + why);
        }
    }
    // Checked apart from the row, so the file is brought up to date even if the database could not
    // be mended. Sealing again gives the new file a checksum that covers the version too.
    if (!choice.file || !choice.file->whole() || !choice.file->sameAs(best)) {
        if (!files_.write(name, SavedGameCopy::sealed(best.contents, best.version), why))
            warn(quoted(name) + ": its second copy cannot be written: " + why);
    }
}

// Checks one game and mends its copies where access allows. `restored` tells that a damaged copy
// which may hold more was passed over, and it can be true even when the call fails for want of a
// whole copy. A game with no copies is a success.
bool SavedGameStore::settle(const std::string& name, bool& restored, std::string& error) {
    restored = false;
    busy_ = false;
    if (!open_) return (error = "the store is not open"), false;
    Choice choice;
    if (!choose(name, choice, error)) return false;
    if (!choice.exists()) return true;
    const bool writes = access_ == Access::ReadWrite && choice.best;
    std::string unkept;
    restored = keepLost(name, choice, writes, unkept);
    if (!choice.best) return (error = quoted(name) + " is damaged and has no whole copy"), false;
    // A damaged copy that could not be kept blocks all mending of this game, as mending could
    // overwrite its only contents.
    if (writes && unkept.empty()) mend(name, choice);
    return true;
}

// Writes nothing, so it works with either access and leaves mending to settle() and commit(). A
// game that does not exist gives true and empty `out`.
bool SavedGameStore::read(const std::string& name, Bytes& out, std::string& error) {
    busy_ = false;
    if (!open_) return (error = "the store is not open"), false;
    Choice choice;
    if (!choose(name, choice, error)) return false;
    out.clear();
    if (!choice.exists()) return true;
    if (!choice.best) return (error = quoted(name) + " is damaged and has no whole copy"), false;
    out = std::move(choice.best->contents);
    return true;
}

bool SavedGameStore::commit(const std::string& name, const Bytes& bytes, bool failAsFull,
                            std::string& error) {
    busy_ = false;
    // Takes the write lock before choose() looks at the versions, so no other program can commit
    // between that look and the new row, and the next number stays right.
    if (!writable(error) || !exec("BEGIN IMMEDIATE", error)) return false;
    // Each failure after BEGIN must leave through here, or the transaction stays open and keeps
    // the write lock.
    auto rollback = [&](std::string reason) {
        const bool wasBusy = busy_;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        busy_ = wasBusy;
        error = std::move(reason);
        return false;
    };
    Choice choice;
    if (!choose(name, choice, error)) return rollback(error);
    std::string unkept;
    // Runs before the row and the file are replaced, the last moment at which a damaged newer copy
    // can still be saved. If that fails the commit is refused rather than losing it.
    keepLost(name, choice, true, unkept);
    if (!unkept.empty())
        return rollback("a damaged copy that may hold more than the stored one cannot be kept: " +
                        unkept);
    // Counts on from the newest whole copy, not from a damaged one: with 7 whole and 8 damaged the
    // new version is 8 again, and with no whole copy it is 1.
    const SavedGameCopy newest =
        SavedGameCopy::sealed(bytes, (choice.best ? choice.best->version : 0) + 1);
    // The copy that was best moves into the previous columns, so a whole one from before remains
    // if the new one is damaged later. On a first commit they are null.
    if (!storeRow(name, {newest, choice.best}, error)) return rollback(error);
    // Comes after the row is written, so the injected failure has a real change to roll back.
    if (failAsFull) return rollback("database or disk is full (injected write failure)");
    if (!exec("COMMIT", error)) return rollback(error);
    // The commit is in the database; the next open mends a second copy that is behind.
    std::string why;
    if (!files_.write(name, newest, why))
        warn(quoted(name) + ": its second copy cannot be written: " + why);
    return true;
}

// Removes the file and the row only; files made by keepDamaged() stay. Removing a game that does
// not exist succeeds, as a DELETE that matches no row still ends in SQLITE_DONE.
bool SavedGameStore::remove(const std::string& name, std::string& error) {
    busy_ = false;
    if (!writable(error)) return false;
    // The second copy first: a kill between the two leaves the game whole in the database.
    if (!files_.remove(name, error)) return false;
    if (!db_) return true;
    SqliteStatement erase(db_, "DELETE FROM saved_games WHERE name = ?1");
    if (!erase.ok()) return failed(error);
    erase.bindText(1, name);
    return erase.step() == SQLITE_DONE || failed(error);
}

// Gives `fallback` for a missing key and for a failed query alike, so the caller cannot tell the
// two apart.
std::string SavedGameStore::profileValue(const std::string& key, const std::string& fallback) {
    SqliteStatement select(db_, "SELECT value FROM profile WHERE key = ?1");
    if (!select.ok()) return fallback;
    select.bindText(1, key);
    if (select.step() != SQLITE_ROW) return fallback;
    return select.text(0);
}

bool SavedGameStore::setProfileValue(const std::string& key, const std::string& value,
                                     std::string& error) {
    busy_ = false;
    // Tests `db_` and not `open_`, because replaceDamaged() calls this to restore the profile
    // before open() has set `open_`; writable() would refuse there.
    if (!db_) return (error = "the store is not open"), false;
    if (access_ == Access::ReadOnly) return (error = "the store is open for reading only"), false;
    SqliteStatement upsert(db_, "INSERT OR REPLACE INTO profile (key, value) VALUES (?1, ?2)");
    if (!upsert.ok()) return failed(error);
    upsert.bindText(1, key);
    upsert.bindText(2, value);
    return upsert.step() == SQLITE_DONE || failed(error);
}

}  // namespace platform
