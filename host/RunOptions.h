#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace host {

// What the command line asked for. Empty optionals mean "not given".
struct RunOptions {
    std::string scene = "Sandbox";
    bool headless = false;
    // How long to run: a number of frames, or seconds at the fixed frame time. Neither: until
    // the game quits or the process is interrupted.
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;    // empty: the per-user default
    std::filesystem::path inputFile;  // empty: no scripted input
    std::string report;               // empty: no report; "-": standard output
    bool help = false;
    bool version = false;
};

}  // namespace host
