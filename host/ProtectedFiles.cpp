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
};

}  // namespace

std::string protectedOutput(const RunOptions& options) {
    const std::pair<const char*, fs::path> outputs[] = {
        {"--export-save", options.exportSave},
        {"--report", options.report == "-" ? fs::path() : fs::path(options.report)},
        {"--screenshot", options.screenshot},
        {"--record", options.recordFile},
    };
    std::vector<Place> places;
    for (const Kept& file : kept) places.push_back(placeOf(options.dataDir / file.name));
    for (const auto& [flag, output] : outputs) {
        if (output.empty()) continue;
        const Place place = placeOf(output);
        for (std::size_t i = 0; i < places.size(); ++i)
            if (samePlace(place, places[i]))
                return std::string(flag) + " " + output.string() + " is " + kept[i].what + " (" +
                       (options.dataDir / kept[i].name).string() +
                       "), which the output would replace; give another file";
    }
    return {};
}

}  // namespace host
