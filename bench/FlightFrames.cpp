#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DrawnFlight.h"

// Every committed flight replayed as the game runs it, drawn each frame (DrawnFlight.h). A
// player feels the slowest frame, so each flight reports its median, 99th percentile and slowest
// frame, and what the slowest one rasterised; and the scene's load, which now makes the stage's
// pictures.
namespace {

void BM_FlightFrames(benchmark::State& state, const std::string& stage) {
    std::vector<double> frames, loads, prepares;
    double slowest = -1.0;
    std::string slowestCause;
    for (auto _ : state) {
        DrawnFlight flight;
        std::string error;
        if (!flyDrawn(stage, sourceTree() / "tests" / "runs" / (stage + ".input"), flight, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        loads.push_back(flight.loadMs);
        prepares.push_back(flight.prepareMs);
        frames.insert(frames.end(), flight.frameMs.begin(), flight.frameMs.end());
        if (flight.slowestMs > slowest) {
            slowest = flight.slowestMs;
            slowestCause = flight.slowestCause;
        }
        state.SetIterationTime(flight.loadMs / 1e3);
    }
    state.counters["load_ms"] = percentile(loads, 0.5);
    state.counters["prepare_ms"] = percentile(prepares, 0.5);
    state.counters["p50_ms"] = percentile(frames, 0.5);
    state.counters["p99_ms"] = percentile(frames, 0.99);
    state.counters["max_ms"] = slowest;
    state.counters["frames"] = double(frames.size());
    state.SetLabel("slowest " + slowestCause);
}

// Every hand-made flight committed under tests/runs (Stage_1.input; the solver's runs,
// Stage_1.solver.input, are left to the per-stage figures), so a flight added there is measured
// too.
[[maybe_unused]] const bool registered = [] {
    std::vector<std::string> stages;
    for (const auto& entry : std::filesystem::directory_iterator(sourceTree() / "tests" / "runs"))
        if (entry.path().extension() == ".input" &&
            entry.path().stem().string().find('.') == std::string::npos)
            stages.push_back(entry.path().stem().string());
    std::sort(stages.begin(), stages.end());
    for (const std::string& stage : stages)
        benchmark::RegisterBenchmark(
            ("BM_FlightFrames/" + stage).c_str(),
            [stage](benchmark::State& state) { BM_FlightFrames(state, stage); })
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
