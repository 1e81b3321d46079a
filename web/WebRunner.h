#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "host/RunOptions.h"

namespace host {
class GameSession;
}

namespace web {

// Runs the game in the page's canvas, one frame each time the browser asks for one (the
// browser paces frames to the display; there is no loop of our own to block the page). Each
// frame advances the game by the real time since the last, at most maxFrameSeconds, as in a
// desktop window; with --record, by the headless frame time, and the services answer in the
// next frame, so that scripted and recorded runs reach the same frames as headless.
// After the last frame (--frames, --seconds, the game quitting) it writes the screenshot and
// the report and tells the page (Module.onGameEnd).
class WebRunner {
public:
    static constexpr int defaultWidth = 1280;
    static constexpr int defaultHeight = 720;
    static constexpr float maxFrameSeconds = 0.1f;

    WebRunner(host::RunOptions options, std::filesystem::path assets);
    ~WebRunner();

    // 0 when the game is ready for its first frame; otherwise the exit status.
    int start();
    // One frame; false once the run has ended (the status is then in status()).
    bool frame();
    int status() const { return status_; }

private:
    void end(std::int64_t frames);

    host::RunOptions options_;
    std::filesystem::path assets_;
    std::unique_ptr<host::GameSession> session_;
    bool fixedFrames_ = false;
    bool ended_ = false;
    int status_ = 0;
    std::int64_t frames_ = 0;
    double elapsed_ = 0.0;
    double lastMs_ = 0.0;
};

}  // namespace web
