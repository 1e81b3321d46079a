/*
 * Replays a recorded flight through a headless session and times its load and each drawn frame.
 * flyDrawn fills a DrawnFlight, noting what the slowest frame rasterised; DrawnRuns::add gathers
 * such runs and keeps the worst one whole. percentile reduces gathered times to one figure, and
 * the path helpers locate the assets and a data folder.
 */
#include "DrawnFlight.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

#include "host/GameSession.h"
#include "host/RunOptions.h"
#include "platform/app/Engine.h"
#include "platform/render/RasterWork.h"
#include "platform/render/Renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

const char* kindName(platform::RasterWork::Kind kind) {
    switch (kind) {
        case platform::RasterWork::Kind::Art:
            return "art";
        case platform::RasterWork::Kind::Tile:
            return "tile of";
        case platform::RasterWork::Kind::Light:
            return "light";
        case platform::RasterWork::Kind::Text:
            return "text";
    }
    return "?";
}

// "nothing rasterised", or "3 pieces, 412000 px; largest art Wall 1280x320".
std::string describe(const platform::RasterWork& work) {
    if (work.pieces == 0) return "nothing rasterised";
    return std::to_string(work.pieces) + (work.pieces == 1 ? " piece, " : " pieces, ") +
           std::to_string(work.pixels) + " px; largest " + kindName(work.largest.kind) + " \"" +
           work.largest.name + "\" " + std::to_string(work.largest.width) + "x" +
           std::to_string(work.largest.height);
}

}  // namespace

// Goes two parents up from the source path: /src/bench/DrawnFlight.cpp gives /src.
std::filesystem::path sourceTree() {
    return std::filesystem::path(__FILE__).parent_path().parent_path();
}

std::filesystem::path benchDataDir(const std::string& use) {
    return std::filesystem::temp_directory_path() /
           ("skyrotor-bench-" + use + "-" + std::to_string(getpid()));
}

// Needs at least one value. The rank is rounded down: five values at 0.5 give index 2, the median,
// and 300 values at 0.99 give 296.01, so index 296. Sorting a copy leaves the caller's frame order
// intact.
double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1)));
    return values[at];
}

void DrawnRuns::add(DrawnFlight run) {
    loadMs.push_back(run.loadMs);
    prepareMs.push_back(run.prepareMs);
    // Load and preparation are recorded before this return, so loadMs.size() below is the run's
    // number, counted from 1. A tie keeps the earlier run.
    if (run.slowestMs <= worst.slowestMs) return;
    worst = std::move(run);
    worst.slowestCause = "run " + std::to_string(loadMs.size()) + " " + worst.slowestCause;
}

bool flyDrawn(const std::string& scene, const std::filesystem::path& input, DrawnFlight& out,
              std::string& error) {
    host::RunOptions options;
    options.scene = scene;
    options.headless = true;
    options.dataDir = benchDataDir("flight");
    options.inputFile = input;

    const Clock::time_point loadStart = Clock::now();
    host::GameSession session(options, sourceTree() / "Assets");
    host::GameSession::Backends backends;
    backends.width = 1280;
    backends.height = 720;
    // start runs only if prepare returned 0. A session without a script fails too, since the loop
    // below takes its length from it.
    if (session.prepare() != 0 || session.start(backends) != 0 || !session.script()) {
        error = scene + ": the stage or its run did not load";
        return false;
    }
    session.engine().log().setEchoToStderr(false);
    const Clock::time_point prepareStart = Clock::now();
    session.drawEveryFrame();  // prepares the scene's pictures
    out.prepareMs = millisecondsSince(prepareStart);
    out.loadMs = millisecondsSince(loadStart);

    // On to the result menu a second after the last scripted touch.
    const std::int64_t length = session.script()->lastFrame() + 60;
    for (std::int64_t frame = 1; frame <= length; ++frame) {
        const Clock::time_point start = Clock::now();
        session.feedInput(frame);
        session.engine().frame(1.0f / 30.0f);
        // Taken before the cause is described, so building that text does not count as frame time.
        const double took = millisecondsSince(start);
        out.frameMs.push_back(took);
        // In a fresh result slowestMs is -1, so frame 1 sets the first cause; a later frame must
        // be strictly slower to replace it.
        if (took > out.slowestMs) {
            out.slowestMs = took;
            out.slowestCause = "frame " + std::to_string(frame) + ": " +
                               describe(session.renderer().lastFrameWork());
        }
    }
    return true;
}
