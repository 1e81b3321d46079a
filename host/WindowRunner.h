#pragma once

#include <filesystem>
#include <functional>

#include "host/RunOptions.h"

namespace host {

class StartupLog;

// Runs the game in a desktop window with sound (SDL2_mixer, silent when no device opens; a
// window that cannot open falls back to drawing headless, with a warning). Frames are paced to
// the engine's target frame rate (60 while none is set) and each advances the game by the real
// time since the last one, at most maxFrameSeconds, so a stall does not leap the game ahead.
// With --record every frame advances the headless frame time instead, paced to 30 a second,
// and the input is recorded (GameSession::startRecording) so that a headless run replays it.
// Runs until the window is closed, the game quits, `shouldStop` says so, or --frames frames or
// --seconds seconds of those frame times have run; then writes the screenshot and the report
// as the headless runner does.
class WindowRunner {
public:
    static constexpr int defaultWidth = 1280;
    static constexpr int defaultHeight = 720;
    static constexpr int defaultFrameRate = 60;
    static constexpr float maxFrameSeconds = 0.1f;

    // `assets` is the game's Assets folder; options.dataDir must already be resolved.
    // `startup` (may be null) must outlive the run.
    WindowRunner(RunOptions options, std::filesystem::path assets, StartupLog* startup = nullptr);

    // The exit status, as HeadlessRunner::run gives it.
    int run(const std::function<bool()>& shouldStop = {});

private:
    RunOptions options_;
    std::filesystem::path assets_;
    StartupLog* startup_;
};

}  // namespace host
