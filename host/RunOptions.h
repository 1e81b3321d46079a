#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/input/Input.h"
#include "platform/services/ServiceFailures.h"

namespace host {

// What the command line asked for. Empty optionals mean "not given".
struct RunOptions {
    std::string scene = "Menu";
    std::filesystem::path sceneFile;  // empty: the scene named by `scene`, from the assets
    bool headless = false;
    // How long to run: a number of frames, or seconds at the fixed frame time. Neither: until
    // the game quits or the process is interrupted.
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;    // empty: the per-user default
    std::filesystem::path inputFile;  // empty: no scripted input
    // Empty: none; else the window run's input, written at exit as an input script that a
    // headless run plays to the same end (the window then advances 1/30 s a frame).
    std::filesystem::path recordFile;
    std::string report;  // empty: no report; "-": standard output
    // The screen in pixels; 0 × 0: the mode's default (window 1280 × 720; headless the input
    // script's first-frame screen line, else 1920 × 1080).
    int width = 0;
    int height = 0;
    // The screen's safe area to lay the interface out in (--safe-area), in pixels from each
    // side; on a device that reports one, the device's.
    platform::ScreenInsets safeArea;
    std::filesystem::path screenshot;  // empty: none; else a PNG of the screen after the run
    // Failures the local services produce (--fail and SKYROTOR_FAIL together).
    platform::ServiceFailures failures;
    // Either, when given: move the save record out of or into the data path, then exit.
    std::filesystem::path exportSave;
    std::filesystem::path importSave;
    bool help = false;
    bool version = false;
};

}  // namespace host
