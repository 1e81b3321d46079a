#include "FlightFrames.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DrawnFlight.h"

// Every committed flight replayed as the game runs it, drawn each frame (DrawnFlight.h), five
// times. A player feels the slowest frame, so each flight reports the run with the slowest frame:
// its median, 99th percentile and slowest frame, and what the slowest one rasterised; and the
// scene's load, which now makes the stage's pictures. A frame over the budget in any run fails
// the benchmark program.
namespace {

constexpr double frameBudgetMs = 8.0;
bool overBudget = false;

void BM_FlightFrames(benchmark::State& state, const std::string& stage) {
    std::vector<double> loads, prepares, worstRun;
    double slowest = -1.0;
    std::string slowestCause;
    int run = 0;
    for (auto _ : state) {
        ++run;
        DrawnFlight flight;
        std::string error;
        if (!flyDrawn(stage, sourceTree() / "tests" / "runs" / (stage + ".input"), flight, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        loads.push_back(flight.loadMs);
        prepares.push_back(flight.prepareMs);
        if (flight.slowestMs > slowest) {
            slowest = flight.slowestMs;
            slowestCause = "run " + std::to_string(run) + " " + flight.slowestCause;
            worstRun = std::move(flight.frameMs);
        }
        state.SetIterationTime(flight.loadMs / 1e3);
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
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

bool flightFramesWithinBudget() {
    return !overBudget;
}
