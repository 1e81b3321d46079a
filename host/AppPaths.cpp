#include "host/AppPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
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
        std::filesystem::path installed =
            executable.parent_path().parent_path() / SKYROTOR_INSTALL_ASSETS;
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    return SKYROTOR_SOURCE_ASSETS;
}

std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        std::filesystem::path base(xdg);
        if (base.is_absolute()) return base / "skyrotor";
    }
    std::filesystem::path home;
    if (const char* env = std::getenv("HOME"); env && *env) {
        home = env;
    } else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) {
        home = user->pw_dir;
    }
    if (home.empty()) return {};
    return home / ".local" / "share" / "skyrotor";
}

}  // namespace host
