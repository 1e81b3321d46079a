/*
 * Examines an SQLite database, reads what is left in it and moves its file away. The functions
 * keep no state between calls: three work on a connection that the caller owns, and setAside()
 * works on paths alone. intact() judges the file as a whole, while tableAsMade() compares the
 * definition of one table with the expected text.
 */
#include "services/local/DamagedDatabase.h"

#include <sqlite3.h>

#include <system_error>

#include "services/local/SqliteStatement.h"

namespace platform {

bool DamagedDatabase::intact(sqlite3* db, std::string& why) {
    SqliteStatement check(db, "PRAGMA integrity_check");
    if (!check.ok()) return (why = sqlite3_errmsg(db)), false;
    const int rc = check.step();
    if (rc != SQLITE_ROW) return (why = sqlite3_errmsg(db)), false;
    // A database without faults gives the single row "ok". Otherwise the rows describe problems,
    // and the first one is enough as the reason.
    const std::string first = check.text(0);
    if (first == "ok") return true;
    why = first;
    return false;
}

bool DamagedDatabase::tableAsMade(sqlite3* db, const char* name, const std::string& sql,
                                  std::string& why) {
    SqliteStatement select(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1");
    if (!select.ok()) return (why = sqlite3_errmsg(db)), false;
    select.bindText(1, name);
    const int rc = select.step();
    if (rc == SQLITE_DONE && sqlite3_db_readonly(db, "main") == 1) return true;
    // The match is by exact text, so even one extra space between two columns counts as a
    // difference.
    if (rc == SQLITE_ROW && select.text(0) == sql) return true;
    why = std::string("the table ") + name + " is not as it was made";
    return false;
}

DamagedDatabase::Salvage DamagedDatabase::salvage(sqlite3* db) {
    Salvage found;
    SqliteStatement games(db,
                          "SELECT name, contents, checksum, version, previous, "
                          "previous_checksum, previous_version FROM saved_games");
    // An error ends the loop just as the last row does, so the games read before it are kept. If
    // this query cannot be prepared, the profile is still tried.
    while (games.ok() && games.step() == SQLITE_ROW) {
        Game game{games.text(0), {games.blob(1), games.integer(2), games.integer(3)}, {}};
        if (!games.isNull(4))
            game.previous = SavedGameCopy{games.blob(4), games.integer(5), games.integer(6)};
        found.games.push_back(std::move(game));
    }
    SqliteStatement profile(db, "SELECT key, value FROM profile");
    while (profile.ok() && profile.step() == SQLITE_ROW)
        found.profile.emplace_back(profile.text(0), profile.text(1));
    return found;
}

std::filesystem::path DamagedDatabase::setAside(const std::filesystem::path& file,
                                                std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        const fs::path kept = file.parent_path() / (file.stem().string() + ".damaged-" +
                                                    std::to_string(n) + file.extension().string());
        // Looks at the name itself and not at a link's target, so a dangling link also counts as
        // taken. If save.damaged-1.db exists, save.db becomes save.damaged-2.db.
        if (fs::exists(fs::symlink_status(kept, ec))) continue;
        // The database goes first: if this rename fails, its log has not been touched and still
        // lies beside it.
        fs::rename(file, kept, ec);
        if (ec) {
            error = "cannot set the damaged " + file.string() + " aside: " + ec.message();
            return {};
        }
        // The log belongs to the file it was written for; the shared-memory index is rebuilt.
        const fs::path wal = file.string() + "-wal";
        // SQLite finds a log by adding "-wal" to the database's name, so the log has to follow the
        // new name.
        if (fs::exists(wal, ec)) fs::rename(wal, kept.string() + "-wal", ec);
        fs::remove(file.string() + "-shm", ec);
        return kept;
    }
    error = "cannot set the damaged " + file.string() + " aside: no free name beside it";
    return {};
}

}  // namespace platform
