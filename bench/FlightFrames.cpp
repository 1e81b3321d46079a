#include "FlightFrames.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DrawnFlight.h"

// Every committed flight replayed as the game runs it, drawn each frame, five times
// (DrawnFlight.h): the run with the slowest frame gives its median, 99th percentile and slowest
// frame, and what the slowest one rasterised; and the scene's load, which now makes the stage's
// pictures. A frame over the budget in any run fails the benchmark program.
namespace {

bool overBudget = false;

void BM_FlightFrames(benchmark::State& state, const std::string& stage) {
    DrawnRuns runs;
    for (auto _ : state) {
        DrawnFlight flight;
        std::string error;
        if (!flyDrawn(stage, sourceTree() / "tests" / "runs" / (stage + ".input"), flight, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(flight.loadMs / 1e3);
        runs.add(std::move(flight));
    }
    const DrawnFlight& worst = runs.worst;
    if (worst.slowestMs > frameBudgetMs) overBudget = true;
    state.counters["load_ms"] = percentile(runs.loadMs, 0.5);
    state.counters["prepare_ms"] = percentile(runs.prepareMs, 0.5);
    state.counters["p50_ms"] = percentile(worst.frameMs, 0.5);
    state.counters["p99_ms"] = percentile(worst.frameMs, 0.99);
    state.counters["max_ms"] = worst.slowestMs;
    state.counters["frames"] = double(worst.frameMs.size());
    state.SetLabel((worst.slowestMs > frameBudgetMs ? "OVER 8 ms, slowest " : "slowest ") +
                   worst.slowestCause);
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
            ->Iterations(drawnRuns)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

bool flightFramesWithinBudget() {
    return !overBudget;
}
