/*
 * Drives one GameSession from prepare() to finish() at a fixed time step, with no waiting between
 * frames. The order matters: the screen size may come from the script that prepare() reads, and
 * start() needs the size. Any non-zero status from those two ends the run before its first frame,
 * and then finish() is not called.
 */
#include "host/HeadlessRunner.h"

#include <algorithm>
#include <cmath>

#include "host/GameSession.h"
#include "platform/app/Engine.h"

namespace host {

HeadlessRunner::HeadlessRunner(RunOptions options, std::filesystem::path assets)
    : options_(std::move(options)), assets_(std::move(assets)) {}

// A frame count wins over seconds when both are given. For 0.05 s the quotient is about 1.5, so
// ceil gives 2 frames. A NaN fails the comparison below and gets the upper bound as well.
std::optional<std::int64_t> HeadlessRunner::frameBudget(const RunOptions& options) {
    if (options.frames) return *options.frames;
    if (options.seconds) {
        // The tolerance keeps 10 s at exactly 300 frames despite rounding.
        const double frames = std::ceil(*options.seconds / double(frameSeconds) - 1e-6);
        // The command line bounds the seconds; this keeps a caller's value from overflowing.
        if (!(frames < 0x1p62)) return std::int64_t(1) << 62;
        // Negative seconds end up here as a budget of 0.
        return std::max<std::int64_t>(0, std::int64_t(frames));
    }
    return std::nullopt;
}

void HeadlessRunner::screenSize(const RunOptions& options, const platform::InputScript* script,
                                int& width, int& height) {
    width = defaultWidth;
    height = defaultHeight;
    // The width alone tells whether a size was given; the height is taken along with it unchecked.
    if (options.width > 0) {
        width = options.width;
        height = options.height;
        return;
    }
    if (!script) return;
    for (const platform::InputScript::Event& e : script->events()) {
        // Stopping at the first later event relies on the events being in frame order.
        if (e.frame > 1) break;
        if (e.action == platform::InputScript::Action::Screen) {
            width = e.width;
            height = e.height;
            return;
        }
    }
}

int HeadlessRunner::run(const std::function<bool()>& shouldStop) {
    // The session keeps a reference to options_, which as a member outlives it.
    GameSession session(options_, assets_);
    if (int status = session.prepare(); status != 0) return status;
    GameSession::Backends backends;
    backends.renderer = platform::RendererKind::Headless;
    backends.audio = platform::AudioBackendKind::Silent;
    screenSize(options_, session.script() ? &*session.script() : nullptr, backends.width,
               backends.height);
    if (int status = session.start(backends); status != 0) return status;

    // No frame is drawn on the way: only --screenshot (in finish) and captures read pixels,
    // and captures render their camera themselves.
    platform::Engine& engine = session.engine();
    const std::optional<std::int64_t> budget = frameBudget(options_);
    std::int64_t frames = 0;
    // A budget of 0 runs no frame but still reaches finish(). Without a budget only a quit or
    // shouldStop ends the loop.
    while (!budget || frames < *budget) {
        session.feedInput(frames + 1);
        engine.frame(frameSeconds);
        ++frames;
        // Tested after the count goes up, so the frame that asked to quit is included in the
        // report.
        if (engine.quitRequested() || (shouldStop && shouldStop())) break;
    }
    return session.finish(frames);
}

}  // namespace host
