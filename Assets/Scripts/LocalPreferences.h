#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// What this device remembers for the player outside the save record, in "preferences.json"
// under the data path: one JSON object, written whole and atomically, read with a size and a
// nesting limit. A missing file is the defaults; a file that cannot be used is the defaults too,
// with a message that names the file and the field, and is replaced at the next write.
class LocalPreferences {
public:
    static constexpr const char* fileName = "preferences.json";

    // Progress was played offline and kept in the device's copy of the record; the next
    // successful sign-in merges it into the cloud copy, then this goes back to false.
    bool offlineProgress = false;

    // The preferences in `file`. `error` is empty unless the file exists and cannot be used.
    static LocalPreferences Read(const std::filesystem::path& file, std::string& error);
    // The preferences in `text`, read from `source` (named in `error`).
    static LocalPreferences FromJson(std::string_view text, const std::string& source,
                                     std::string& error);
    bool Write(const std::filesystem::path& file, std::string& error) const;
};
