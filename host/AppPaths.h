#pragma once

#include <filesystem>

namespace host {

// The running executable's path: /proc/self/exe, else argv[0] made absolute.
std::filesystem::path executablePath(const char* argv0);

// The game's Assets folder. An install keeps it at <exe dir>/../share/skyrotor/Assets and is
// preferred when present beside the executable; otherwise the source tree's Assets, which is
// where a build-tree executable finds it.
std::filesystem::path findAssets(const std::filesystem::path& executable);

// The per-user data path, the same for the window and headless: SDL's preference path for the
// application "skyrotor" (no organisation folder), which on Linux is $XDG_DATA_HOME/skyrotor,
// or ~/.local/share/skyrotor when XDG_DATA_HOME is unset or not an absolute path (such a value
// is removed from the process's environment, as the XDG rules say to ignore it; a missing HOME
// is set from the user's passwd entry). SDL makes the folder. Empty when there is no home directory
// or the folder cannot be made.
std::filesystem::path defaultDataDir();

}  // namespace host
