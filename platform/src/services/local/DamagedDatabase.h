#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/local/SavedGameCopy.h"

struct sqlite3;

namespace platform {

// What the saved-game store does with a database that SQLite finds damaged: check it, read
// what still can be read, and set the file aside so that a new one can take its place.
class DamagedDatabase {
public:
    struct Game {
        std::string name;
        SavedGameCopy newest;
        std::optional<SavedGameCopy> previous;
    };
    struct Salvage {
        std::vector<Game> games;
        std::vector<std::pair<std::string, std::string>> profile;
    };

    // SQLite's whole check of the file (pages, tables, indexes); false with what it found.
    static bool intact(sqlite3* db, std::string& why);
    // The table `name` is there and its text reads `sql` (a damaged byte in it may still make
    // a table, but not the one the store reads); a read-only look at a database that has no
    // such table yet finds it as made too.
    static bool tableAsMade(sqlite3* db, const char* name, const std::string& sql,
                            std::string& why);
    // The rows that can still be read, as they are (their copies may be damaged too).
    static Salvage salvage(sqlite3* db);
    // Renames `file` (and its write-ahead log) to the first free "<stem>.damaged-N<ext>" beside
    // it; that path, or empty with the reason.
    static std::filesystem::path setAside(const std::filesystem::path& file, std::string& error);
};

}  // namespace platform
