#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One stored copy of a saved game: its contents, its version (1 for the first commit, one more
// for each commit after it) and the checksum sealing both.
struct SavedGameCopy {
    std::vector<std::uint8_t> contents;
    std::int64_t sum = 0;
    std::int64_t version = 0;

    static SavedGameCopy sealed(std::vector<std::uint8_t> contents, std::int64_t version);
    // FNV-1a over the version (8 bytes, little-endian) and the contents.
    static std::int64_t seal(const std::vector<std::uint8_t>& contents, std::int64_t version);
    // FNV-1a over the contents alone, as stores written before the version was sealed hold it.
    static std::int64_t contentsChecksum(const std::vector<std::uint8_t>& contents);

    bool whole() const;
    bool sameAs(const SavedGameCopy& other) const {
        return version == other.version && contents == other.contents;
    }
};

// The second copy of each saved game's newest contents, a file of its own in a folder beside
// the database, so that no single damaged spot of the disk takes both. The file is a short text
// head ("skyrotor saved game", "version N", "checksum N", an empty line) and the contents.
class SavedGameFiles {
public:
    SavedGameFiles() = default;
    explicit SavedGameFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }
    // The file of `name` (characters other than letters, digits, '-', '_' and a '.' that does
    // not lead are written as %XX).
    std::filesystem::path pathOf(const std::string& name) const;

    // The stored copy; nothing when there is no file. A file that cannot be read as a copy gives
    // a copy that is not whole (of the highest version when its head is unreadable). False with the
    // reason when the file exists but cannot be read, `out` then empty.
    bool read(const std::string& name, std::optional<SavedGameCopy>& out, std::string& error) const;
    // Replaces the file whole (a kill leaves the old file or the new one).
    bool write(const std::string& name, const SavedGameCopy& copy, std::string& error) const;
    bool remove(const std::string& name, std::string& error) const;
    // Keeps `copy`'s contents as they are in a new file "<name>.damaged-N"; its path, or empty
    // with the reason.
    std::filesystem::path keepDamaged(const std::string& name, const SavedGameCopy& copy,
                                      std::string& error) const;

private:
    std::filesystem::path folder_;
};

}  // namespace platform
