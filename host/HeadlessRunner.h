#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "host/RunOptions.h"

namespace platform {
class InputScript;
}

namespace host {

// Runs the game without a window or sound: a fixed frame time of 1/30 s, frames back to back as
// fast as the machine allows. Sets up the data path and its log.txt, registers the components,
// loads the project settings, the input script and the first scene, runs, and writes the
// screenshot and the report. A headless renderer is attached (captures work and cameras and
// canvases measure against it), but frames are not drawn: only the final picture is, for
// --screenshot.
class HeadlessRunner {
public:
    static constexpr float frameSeconds = 1.0f / 30.0f;
    static constexpr int defaultWidth = 1920;
    static constexpr int defaultHeight = 1080;

    // `assets` is the game's Assets folder; options.dataDir must already be resolved.
    HeadlessRunner(RunOptions options, std::filesystem::path assets);

    // The process exit status: 0 after a normal run, 1 when the data path, the project
    // settings, the input script or the scene cannot be used, or the screenshot or the report
    // cannot be written.
    // `shouldStop` is asked after each frame (an interrupt); a stopped run still reports.
    int run(const std::function<bool()>& shouldStop = {});

    // Frames that --seconds or --frames ask for; nullopt for "until the game quits".
    static std::optional<std::int64_t> frameBudget(const RunOptions& options);
    // The screen: --size, else the script's screen line of frame 1 (so its touches land where
    // it meant them), else 1920 × 1080.
    static void screenSize(const RunOptions& options, const platform::InputScript* script,
                           int& width, int& height);

private:
    RunOptions options_;
    std::filesystem::path assets_;
};

}  // namespace host
