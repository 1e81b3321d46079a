/*
 * Finds the running program, the assets folder that goes with it and the folder for the player's
 * data. An empty path means failure from executablePath and defaultDataDir, while findAssets falls
 * back to the source tree's assets without checking that they exist.
 */
#include "host/AppPaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace host {

std::filesystem::path executablePath(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self;
    if (!argv0 || !*argv0) return {};
    // A relative argv0 is resolved against the current folder, so this fallback needs the folder
    // the program was started in.
    return std::filesystem::absolute(argv0, ec);
}

std::filesystem::path findAssets(const std::filesystem::path& executable) {
    std::error_code ec;
    if (!executable.empty()) {
        // Two steps up from the program: /opt/game/bin/run looks under /opt/game.
        std::filesystem::path installed =
            executable.parent_path().parent_path() / SKYROTOR_INSTALL_ASSETS;
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    return SKYROTOR_SOURCE_ASSETS;
}

std::filesystem::path defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty value is not absolute either, so it is unset too and the $HOME branch below is
    // taken.
    if (xdg && !std::filesystem::path(xdg).is_absolute()) unsetenv("XDG_DATA_HOME");
    // Without $HOME a process still has a passwd entry.
    if (!std::getenv("HOME"))
        if (const passwd* user = getpwuid(getuid()); user && user->pw_dir)
            setenv("HOME", user->pw_dir, 0);
    std::filesystem::path base;
    if (const char* data = std::getenv("XDG_DATA_HOME"))
        base = data;
    else if (const char* home = std::getenv("HOME"))
        base = std::filesystem::path(home) / ".local" / "share";
    else
        return {};
    const std::filesystem::path folder = (base / "skyrotor").lexically_normal();
    // Each folder made on the way is the user's alone.
    std::filesystem::path made;
    // Walks down from the root, trying /home, then /home/user and so on; a folder already there
    // gives EEXIST and is left as it is.
    for (const std::filesystem::path& part : folder) {
        made /= part;
        if (part.empty() || made == made.root_path()) continue;
        if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return {};
    }
    return folder;
}

}  // namespace host
