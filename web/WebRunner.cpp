/*
 * Drives one game session from the browser's frame calls. start must return 0 before frame is
 * used; each frame checks the limits, then handles window events, feeds input and advances the
 * engine, in that order. Every way a run stops in frame goes through end, which finishes and
 * releases the session.
 */
#include "web/WebRunner.h"

#include <emscripten.h>

#include <algorithm>

#include "host/GameSession.h"
#include "host/HeadlessRunner.h"
#include "platform/app/Engine.h"

namespace web {

WebRunner::WebRunner(host::RunOptions options, std::filesystem::path assets)
    : options_(std::move(options)), assets_(std::move(assets)) {}

WebRunner::~WebRunner() = default;

int WebRunner::start() {
    session_ = std::make_unique<host::GameSession>(options_, assets_);
    if (int status = session_->prepare(); status != 0) return status;
    fixedFrames_ = !options_.recordFile.empty();
    host::GameSession::Backends backends;
    backends.renderer = platform::RendererKind::Window;
    backends.audio = platform::AudioBackendKind::Mixer;
    backends.serviceLatencySeconds = fixedFrames_ ? 0.0 : 0.25;
    backends.width = options_.width > 0 ? options_.width : defaultWidth;
    backends.height = options_.height > 0 ? options_.height : defaultHeight;
    if (int status = session_->start(backends); status != 0) return status;
    session_->drawEveryFrame(host::GameSession::FirstScene::PreparedAfterItsFirstFrame);
    if (fixedFrames_) session_->startRecording();
    return 0;
}

bool WebRunner::frame() {
    if (ended_) return false;
    // elapsed_ is a sum of rounded steps and can land just short: with a limit of 2 s, 1.9999995
    // counts as reached, which avoids an extra frame.
    if ((options_.frames && frames_ >= *options_.frames) ||
        (options_.seconds && elapsed_ + 1e-6 >= *options_.seconds)) {
        end(frames_);
        return false;
    }
    const double startMs = emscripten_get_now();
    // frames_ counts finished frames, so the one about to run is numbered one higher.
    session_->beginFrame(frames_ + 1);
    platform::Window* window = session_->window();
    if (window && !window->pumpEvents()) {
        end(frames_);
        return false;
    }
    session_->feedInput(frames_ + 1);

    platform::Engine& engine = session_->engine();
    float seconds = host::HeadlessRunner::frameSeconds;
    if (!fixedFrames_) {
        const int fps = engine.time().targetFrameRate();
        // The first frame has no earlier time to measure from and uses the target rate, or 60.
        // Later a 250 ms pause advances the game by only 0.1 s.
        seconds = frames_ == 0
                      ? 1.0f / float(fps > 0 ? fps : 60)
                      : std::clamp(float((startMs - lastMs_) / 1000.0), 0.0f, maxFrameSeconds);
    }
    lastMs_ = startMs;
    engine.frame(seconds);
    ++frames_;
    elapsed_ += seconds;
    // What the page measures: the time the frame took here, drawing included.
    EM_ASM(
        {
            if (Module.onGameFrame) Module.onGameFrame($0, $1);
        },
        double(frames_), emscripten_get_now() - startMs);
    if (engine.quitRequested()) {
        end(frames_);
        return false;
    }
    return true;
}

void WebRunner::end(std::int64_t frames) {
    // Once this is set, frame returns before it touches the session released below.
    ended_ = true;
    status_ = session_->finish(frames);
    session_.reset();
    EM_ASM(
        {
            if (Module.onGameEnd) Module.onGameEnd($0);
        },
        status_);
}

}  // namespace web
