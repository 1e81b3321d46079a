/*
 * Takes a statement through SQLite's prepare, bind, step and column calls. The constructor
 * prepares it, and callers look at ok() before using it. Parameters count from 1 and columns from
 * 0, as in SQLite, and a column can be read only while step() has last returned SQLITE_ROW.
 */
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One prepared SQL statement, finalised on every way out. Values are always bound.
class SqliteStatement {
public:
    // A null db skips the prepare, so stmt_ stays null and ok_ false.
    SqliteStatement(sqlite3* db, const char* sql) {
        ok_ = db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK;
    }
    // Finalising null does nothing, so a failed prepare needs no special case.
    ~SqliteStatement() { sqlite3_finalize(stmt_); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool ok() const { return ok_; }
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so `text` may die before step().
    void bindText(int index, const std::string& text) {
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
    // NULL and a zero-length blob both come back empty; isNull() tells them apart.
    std::vector<std::uint8_t> blob(int column) {
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
        const int size = sqlite3_column_bytes(stmt_, column);
        return data ? std::vector<std::uint8_t>(data, data + size) : std::vector<std::uint8_t>{};
    }
    std::string text(int column) {
        const auto* data = sqlite3_column_text(stmt_, column);
        return data ? std::string(reinterpret_cast<const char*>(data),
                                  static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }
    // Ask before text() or blob(): they may convert the value, after which its type is undefined.
    bool isNull(int column) { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    std::int64_t integer(int column) { return sqlite3_column_int64(stmt_, column); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

}  // namespace platform
