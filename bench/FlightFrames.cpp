#include "FlightFrames.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/GameSession.h"
#include "host/RunOptions.h"
#include "platform/app/Engine.h"
#include "platform/render/RasterWork.h"
#include "platform/render/Renderer.h"

// Every committed flight replayed as the game runs it, drawn each frame on SDL's software
// renderer at 1280 × 720 (the headless backend), from the scene's load to the result menu, five
// times. A player feels the slowest frame, so each flight reports the run with the slowest frame:
// its median, 99th percentile and slowest frame, and what the slowest one rasterised; and the
// scene's load, which now makes the stage's pictures. A frame over the budget in any run fails
// the benchmark program.
namespace {

constexpr double frameBudgetMs = 8.0;
bool overBudget = false;

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::filesystem::path sourceTree() {
    return std::filesystem::path(__FILE__).parent_path().parent_path();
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

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1)));
    return values[at];
}

void BM_FlightFrames(benchmark::State& state, const std::string& stage) {
    host::RunOptions options;
    options.scene = stage;
    options.headless = true;
    options.dataDir = std::filesystem::temp_directory_path() / "skyrotor-bench-flight";
    options.inputFile = sourceTree() / "tests" / "runs" / (stage + ".input");

    std::vector<double> loads, prepares, worstRun;
    double slowest = -1.0;
    std::string slowestCause;
    int run = 0;
    for (auto _ : state) {
        ++run;
        const Clock::time_point loadStart = Clock::now();
        host::GameSession session(options, sourceTree() / "Assets");
        host::GameSession::Backends backends;
        backends.width = 1280;
        backends.height = 720;
        if (session.prepare() != 0 || session.start(backends) != 0 || !session.script()) {
            state.SkipWithError("the stage or its flight did not load");
            return;
        }
        session.engine().log().setEchoToStderr(false);
        const Clock::time_point prepareStart = Clock::now();
        session.drawEveryFrame();  // prepares the scene's pictures
        prepares.push_back(millisecondsSince(prepareStart));
        loads.push_back(millisecondsSince(loadStart));

        // On to the result menu a second after the last scripted touch.
        std::vector<double> frames;
        double runSlowest = -1.0;
        std::string runCause;
        const std::int64_t length = session.script()->lastFrame() + 60;
        for (std::int64_t frame = 1; frame <= length; ++frame) {
            const Clock::time_point start = Clock::now();
            session.feedInput(frame);
            session.engine().frame(1.0f / 30.0f);
            const double took = millisecondsSince(start);
            frames.push_back(took);
            if (took > runSlowest) {
                runSlowest = took;
                runCause = "run " + std::to_string(run) + " frame " + std::to_string(frame) + ": " +
                           describe(session.renderer().lastFrameWork());
            }
        }
        if (runSlowest > slowest) {
            slowest = runSlowest;
            slowestCause = runCause;
            worstRun = std::move(frames);
        }
        state.SetIterationTime(loads.back() / 1e3);
    }
    if (slowest > frameBudgetMs) overBudget = true;
    state.counters["load_ms"] = percentile(loads, 0.5);
    state.counters["prepare_ms"] = percentile(prepares, 0.5);
    state.counters["p50_ms"] = percentile(worstRun, 0.5);
    state.counters["p99_ms"] = percentile(worstRun, 0.99);
    state.counters["max_ms"] = slowest;
    state.counters["frames"] = double(worstRun.size());
    state.SetLabel((slowest > frameBudgetMs ? "OVER 8 ms, slowest " : "slowest ") + slowestCause);
}

// Every flight committed under tests/runs, so a flight added there is measured too.
[[maybe_unused]] const bool registered = [] {
    std::vector<std::string> stages;
    for (const auto& entry : std::filesystem::directory_iterator(sourceTree() / "tests" / "runs"))
        if (entry.path().extension() == ".input" && entry.path().stem().extension().empty())
            stages.push_back(entry.path().stem().string());
    std::sort(stages.begin(), stages.end());
    for (const std::string& stage : stages)
        benchmark::RegisterBenchmark(
            ("BM_FlightFrames/" + stage).c_str(),
            [stage](benchmark::State& state) { BM_FlightFrames(state, stage); })
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

bool flightFramesWithinBudget() {
    return !overBudget;
}
