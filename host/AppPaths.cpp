/*
 * Finds the paths a run depends on: the program's own path, from it the Assets folder, and
 * separately the per-user data folder.
 */
#include "host/AppPaths.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace host {

std::filesystem::path executablePath(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self;
    if (!argv0 || !*argv0) return {};
    return std::filesystem::absolute(argv0, ec);
}

std::filesystem::path findAssets(const std::filesystem::path& executable) {
    std::error_code ec;
    if (!executable.empty()) {
        // Two steps up from the executable: /usr/bin/skyrotor gives /usr, to which the install's
        // relative path is added.
        std::filesystem::path installed =
            executable.parent_path().parent_path() / SKYROTOR_INSTALL_ASSETS;
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    return SKYROTOR_SOURCE_ASSETS;
}

std::filesystem::path defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Both environment changes must come before SDL_GetPrefPath, which reads these variables. An
    // empty value is not absolute either, so it is removed too.
    if (xdg && !std::filesystem::path(xdg).is_absolute()) unsetenv("XDG_DATA_HOME");
    // SDL falls back on $HOME alone; a process without one still has a passwd entry.
    if (!std::getenv("HOME"))
        if (const passwd* user = getpwuid(getuid()); user && user->pw_dir)
            setenv("HOME", user->pw_dir, 0);
    char* pref = SDL_GetPrefPath("", "skyrotor");
    if (!pref) return {};
    std::string path(pref);
    SDL_free(pref);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace host
