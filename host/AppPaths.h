#pragma once

#include <filesystem>

namespace host {

// The running executable's path: /proc/self/exe, else argv[0] made absolute.
std::filesystem::path executablePath(const char* argv0);

// The game's Assets folder. An install keeps it at <exe dir>/../share/skyrotor/Assets and is
// preferred when present beside the executable; otherwise the source tree's Assets, which is
// where a build-tree executable finds it.
std::filesystem::path findAssets(const std::filesystem::path& executable);

// The per-user data path: $XDG_DATA_HOME/skyrotor when that is an absolute path, else
// ~/.local/share/skyrotor. Empty when no home directory is known. Not created here.
std::filesystem::path defaultDataDir();

}  // namespace host
