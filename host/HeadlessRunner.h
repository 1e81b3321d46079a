#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "host/RunOptions.h"

namespace host {

// Runs the game without a window or sound: a fixed frame time of 1/30 s, frames back to back as
// fast as the machine allows. Sets up the data path and its log.txt, registers the components,
// loads the project settings, the input script and the first scene, runs, and writes the report.
class HeadlessRunner {
public:
    static constexpr float frameSeconds = 1.0f / 30.0f;

    // `assets` is the game's Assets folder; options.dataDir must already be resolved.
    HeadlessRunner(RunOptions options, std::filesystem::path assets);

    // The process exit status: 0 after a normal run, 1 when the data path, the project
    // settings, the input script or the scene cannot be used, or the report cannot be written.
    // `shouldStop` is asked after each frame (an interrupt); a stopped run still reports.
    int run(const std::function<bool()>& shouldStop = {});

    // Frames that --seconds or --frames ask for; nullopt for "until the game quits".
    static std::optional<std::int64_t> frameBudget(const RunOptions& options);

private:
    RunOptions options_;
    std::filesystem::path assets_;
};

}  // namespace host
