#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BeamSearch.h"
#include "StageSim.h"
#include "Workers.h"

// The stage solver's candidates: one saved point of Stage_1 at its first controllable frame,
// every segment of a round tried from it in a fork, on one core. Reports candidates per second
// per core, and beside it the floor: the same segments' frames played straight in this process,
// with no fork, as a share of the time (1 would mean forking costs nothing).
namespace {

std::filesystem::path sourceTree() {
    return std::filesystem::path(__FILE__).parent_path().parent_path();
}

void BM_SolverCandidates(benchmark::State& state) {
    const bool human = state.range(0) != 0;
    char pattern[] = "/tmp/skyrotor-bench-solve-XXXXXX";
    if (!::mkdtemp(pattern)) {
        state.SkipWithError("no temporary data folder");
        return;
    }
    const std::filesystem::path data = pattern;
    {
        solver::StageSim sim;
        std::string error;
        if (!sim.open("Stage_1", {}, 1, sourceTree() / "Assets", data, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        solver::ProgressField field;
        solver::Workers workers(sim, 1, human);
        solver::BeamSearch::Settings settings;
        settings.human = human;
        const std::vector<solver::Segment> segments =
            solver::BeamSearch(sim, workers, field, settings).choices();
        if (!workers.start(error) || !workers.restart(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const std::vector<int> from(segments.size(), 0);
        std::vector<solver::SegmentOutcome> outcomes;
        std::int64_t candidates = 0, frames = 0;
        for (auto _ : state) {
            if (!workers.evaluate(from, segments, outcomes, error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            candidates += std::int64_t(segments.size());
            for (const auto& o : outcomes) frames += o.played;
        }
        workers.stop();

        // The floor: the same frames in this process (the stage's own cost per frame).
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        const std::int64_t floorFrames = std::min<std::int64_t>(frames, 3000);
        for (std::int64_t i = 0; i < floorFrames; ++i) sim.step({1, 2});
        const double floorSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["candidates_per_core_s"] =
            benchmark::Counter(double(candidates), benchmark::Counter::kIsRate);
        state.counters["frames_per_candidate"] =
            candidates ? double(frames) / double(candidates) : 0.0;
        state.counters["floor_frames_per_s"] =
            floorSeconds > 0 ? double(floorFrames) / floorSeconds : 0.0;
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_SolverCandidates)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("human")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
