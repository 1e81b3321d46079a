#include "host/WindowRunner.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "host/GameSession.h"
#include "host/HeadlessRunner.h"
#include "host/RunMilestones.h"
#include "platform/app/Engine.h"

namespace host {

WindowRunner::WindowRunner(RunOptions options, std::filesystem::path assets, StartupLog* startup)
    : options_(std::move(options)), assets_(std::move(assets)), startup_(startup) {}

int WindowRunner::run(const std::function<bool()>& shouldStop) {
    GameSession session(options_, assets_, startup_);
    if (int status = session.prepare(); status != 0) return status;
    GameSession::Backends backends;
    backends.renderer = platform::RendererKind::Window;
    backends.audio = platform::AudioBackendKind::Mixer;
    // A recorded run is the headless run its recording replays: frames of the headless length,
    // services answering in the next frame. Otherwise real frame times, and services late
    // enough for a person to see them answer after the request.
    const bool recording = !options_.recordFile.empty();
    backends.serviceLatencySeconds = recording ? 0.0 : 0.25;
    backends.width = options_.width > 0 ? options_.width : defaultWidth;
    backends.height = options_.height > 0 ? options_.height : defaultHeight;
    if (int status = session.start(backends); status != 0) return status;
    // The player sees the first frame before the rest of the scene's pictures are made.
    session.drawEveryFrame(GameSession::FirstScene::PreparedAfterItsFirstFrame);
    if (recording) session.startRecording();

    using Clock = std::chrono::steady_clock;
    platform::Engine& engine = session.engine();
    platform::Window* window = session.window();
    RunMilestones milestones(engine);
    auto frameRate = [&] {
        if (recording) return int(1.0f / HeadlessRunner::frameSeconds + 0.5f);
        int fps = engine.time().targetFrameRate();
        return fps > 0 ? fps : defaultFrameRate;
    };
    std::int64_t frames = 0;
    double elapsed = 0.0;
    Clock::time_point last = Clock::now();
    Clock::time_point due = last;
    while (true) {
        if (options_.frames && frames >= *options_.frames) break;
        // The tolerance keeps --seconds 1 at 60 frames of exactly 1/60 s despite rounding.
        if (options_.seconds && elapsed + 1e-6 >= *options_.seconds) break;
        session.beginFrame(frames + 1);
        if (window && !window->pumpEvents()) break;
        session.feedInput(frames + 1);

        const Clock::time_point now = Clock::now();
        float seconds = recording ? HeadlessRunner::frameSeconds : 1.0f / float(frameRate());
        if (frames > 0 && !recording)
            seconds =
                std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, maxFrameSeconds);
        last = now;
        engine.frame(seconds);
        ++frames;
        milestones.afterFrame(frames);
        elapsed += seconds;
        if (engine.quitRequested() || (shouldStop && shouldStop())) break;

        // Frames are due at a steady rhythm; one that ran late does not make the next ones
        // hurry to catch up.
        const auto period = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / frameRate()));
        due += period;
        const Clock::time_point after = Clock::now();
        if (due < after - period) due = after;
        std::this_thread::sleep_until(due);
    }
    return session.finish(frames);
}

}  // namespace host
