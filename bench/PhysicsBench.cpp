#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "EngineStage.h"
#include "FlightFrames.h"
#include "RawStage.h"
#include "StageCopiesBench.h"
#include "StageFigures.h"
#include "StartupShare.h"

namespace {

// Untimed steps before measuring, so the first contacts after building are not in the result.
constexpr int settleSteps = 100;

template <class Stage>
void settle(Stage& stage) {
    for (int i = 0; i < settleSteps; ++i) stage.physicsStep();
}

void EnginePhysicsStep(benchmark::State& state) {
    EngineStage stage(static_cast<int>(state.range(0)));
    settle(stage);
    for (auto _ : state) stage.physicsStep();
    state.counters["bodies"] = stage.bodyCount();
    // Makes the library report bodies stepped per second: 40 bodies over 1000 iterations count as
    // 40000 items.
    state.SetItemsProcessed(state.iterations() * stage.bodyCount());
}
BENCHMARK(EnginePhysicsStep)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void RawBox2dStep(benchmark::State& state) {
    RawStage stage(static_cast<int>(state.range(0)));
    settle(stage);
    for (auto _ : state) stage.physicsStep();
    state.counters["bodies"] = stage.bodyCount();
    state.SetItemsProcessed(state.iterations() * stage.bodyCount());
}
BENCHMARK(RawBox2dStep)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// A whole frame (one physics step plus every other hook pass of the frame loop).
void EngineFrame(benchmark::State& state) {
    EngineStage stage(static_cast<int>(state.range(0)));
    settle(stage);
    for (auto _ : state) stage.frame();
}
BENCHMARK(EngineFrame)->Arg(1)->Unit(benchmark::kMicrosecond);

// A baseline for EngineFrame: what the frame loop costs with no objects in the scene.
void EmptyFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path();
    platform::Engine engine({dir, dir});
    engine.setScene(std::make_unique<platform::Scene>(engine, "Empty"));
    for (auto _ : state) engine.frame(stage::step);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

// Seconds per step over `steps` steps. Kept out of line so that an instruction count can be
// taken over these steps alone (valgrind --tool=callgrind --toggle-collect='*timeSteps*').
template <class Stage>
[[gnu::noinline]] double timeSteps(Stage& stage, int steps) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) stage.physicsStep();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / steps;
}

// The engine's step over Box2D's for the same world, both in this process: rounds of one then
// the other, the ratio taken round by round and its median kept, so a busy machine that slows a
// round slows both halves of it alike.
void reportEngineOverBox2d(int copies, const char* name) {
    EngineStage engine(copies);
    RawStage raw(copies);
    settle(engine);
    settle(raw);
    const int steps = std::max(50, 1000 / copies);
    std::vector<double> ratios;
    double bestEngine = 1e9, bestRaw = 1e9;
    for (int round = 0; round < 15; ++round) {
        const double e = timeSteps(engine, steps), r = timeSteps(raw, steps);
        ratios.push_back(e / r);
        bestEngine = std::min(bestEngine, e);
        bestRaw = std::min(bestRaw, r);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf(
        "%dx world: %d bodies; engine %.2f us/step, raw Box2D %.2f us/step (best rounds); "
        "begins seen %ld (engine) and %ld (raw)\n",
        copies, engine.bodyCount(), bestEngine * 1e6, bestRaw * 1e6, engine.touches(),
        raw.touches());
    std::printf("%s %.3f\n", name, ratios[ratios.size() / 2]);
}

}  // namespace

int main(int argc, char** argv) {
    // bench/run --stage-figures [SCENE...]: the per-stage table alone.
    if (argc > 1 && std::string(argv[1]) == "--stage-figures")
        return reportStageFigures(std::vector<std::string>(argv + 2, argv + argc)) ? 0 : 1;
    // --figures=NAME,NAME prints only those of the figures below (engine_1x, engine_4x,
    // engine_16x, startup, copies), after the benchmarks the filter picks
    // (--benchmark_filter=NONE for none).
    std::string figures = "engine_1x,engine_4x,engine_16x,startup,copies";
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]).rfind("--figures=", 0) != 0) continue;
        figures = argv[i] + std::strlen("--figures=");
        std::copy(argv + i + 1, argv + argc + 1, argv + i);
        --argc;
        break;
    }
    auto wanted = [&](std::string_view figure) {
        for (std::size_t at = 0; at <= figures.size();) {
            const std::size_t end = std::min(figures.find(',', at), figures.size());
            if (std::string_view(figures).substr(at, end - at) == figure) return true;
            at = end + 1;
        }
        return false;
    };
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (wanted("engine_1x")) reportEngineOverBox2d(1, "engine_vs_raw_box2d");
    if (wanted("engine_4x")) reportEngineOverBox2d(4, "engine_vs_raw_box2d_4x");
    if (wanted("engine_16x")) reportEngineOverBox2d(16, "engine_vs_raw_box2d_16x");
    if (wanted("startup")) reportStartupShares();
    const bool copiesSame = !wanted("copies") || reportStageCopyRatios();
    if (!flightFramesWithinBudget()) std::printf("a drawn flight frame took over 8 ms\n");
    return copiesSame && flightFramesWithinBudget() ? 0 : 1;
}
