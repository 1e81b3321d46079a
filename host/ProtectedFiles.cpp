#include "host/ProtectedFiles.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace host {

namespace {

namespace fs = std::filesystem;

using Identity = std::pair<dev_t, ino_t>;

std::optional<Identity> identity(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return Identity{info.st_dev, info.st_ino};
}

// A path that names no file yet ends where a symbolic link points, if it is a dangling one; a
// chain of links is followed as far as the system itself would.
fs::path followDangling(fs::path path) {
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// Where a file is or would be made: its folder's identity and its name. A folder that does not
// exist yet either (the run makes the data path) is known by its spelling alone.
struct Place {
    std::optional<Identity> file;
    std::optional<Identity> folder;
    fs::path name;
    fs::path spelled;
};

Place placeOf(const fs::path& path) {
    Place place{identity(path), std::nullopt, {}, {}};
    if (place.file) return place;
    const fs::path end = followDangling(path);
    const fs::path folder = end.parent_path().empty() ? fs::path(".") : end.parent_path();
    place.folder = identity(folder);
    place.name = end.filename();
    std::error_code ec;
    place.spelled = fs::absolute(end, ec).lexically_normal();
    return place;
}

bool samePlace(const Place& a, const Place& b) {
    if (a.file || b.file) return a.file && b.file && *a.file == *b.file;
    if (a.folder && b.folder) return *a.folder == *b.folder && a.name == b.name;
    return a.spelled == b.spelled;
}

struct Kept {
    const char* name;
    const char* what;
};

constexpr Kept kept[] = {
    {"saves.sqlite", "the saved games' store"},
    {"saves.sqlite-wal", "the saved games' store's write-ahead log"},
    {"saves.sqlite-shm", "the saved games' store's shared memory"},
    {"preferences.json", "the player's preferences on this device"},
    {"log.txt", "the game's log"},
    {"log.1.txt", "the game's previous log"},
    {"skyrotor.lock", "the lock of the game running on the data path"},
};

// The store keeps a second copy of each saved game in this folder, and sets damaged files aside
// in it and beside the store: every file there, and any new one, is the store's.
constexpr const char* secondCopies = "saved-games";
constexpr const char* setAsidePrefix = "saves.damaged-";

}  // namespace

std::string protectedOutput(const RunOptions& options) {
    const std::pair<const char*, fs::path> outputs[] = {
        {"--export-save", options.exportSave},
        {"--report", options.report == "-" ? fs::path() : fs::path(options.report)},
        {"--screenshot", options.screenshot},
        {"--record", options.recordFile},
    };
    struct Guarded {
        Place place;
        std::string what;
        fs::path path;
    };
    std::vector<Guarded> guarded;
    for (const Kept& file : kept)
        guarded.push_back(
            {placeOf(options.dataDir / file.name), file.what, options.dataDir / file.name});
    const fs::path copies = options.dataDir / secondCopies;
    std::error_code ec;
    for (const fs::path& folder : {copies, options.dataDir})
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            if (folder == copies || name.rfind(setAsidePrefix, 0) == 0)
                guarded.push_back(
                    {placeOf(entry.path()), "kept by the saved games' store", entry.path()});
        }
    const std::optional<Identity> copiesFolder = identity(copies);
    for (const auto& [flagName, outputPath] : outputs) {
        // Named again: clang 14 does not capture structured bindings.
        const char* const flag = flagName;
        const fs::path& output = outputPath;
        if (output.empty()) continue;
        const Place place = placeOf(output);
        auto refused = [&](const std::string& what, const fs::path& path) {
            return std::string(flag) + " " + output.string() + " is " + what + " (" +
                   path.string() + "), which the output would replace; give another file";
        };
        for (const Guarded& g : guarded)
            if (samePlace(place, g.place)) return refused(g.what, g.path);
        if (copiesFolder && place.folder && *place.folder == *copiesFolder)
            return refused("in the saved games' second copies", copies);
        if (place.name.string().rfind(setAsidePrefix, 0) == 0 && place.folder &&
            place.folder == identity(options.dataDir))
            return refused("a name the saved games' store sets damaged files aside under",
                           options.dataDir / place.name);
    }
    return {};
}

}  // namespace host
