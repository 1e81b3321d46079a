/*
 * Compares the cost of a physics step through the engine with that of a raw Box2D stage. The
 * registered benchmarks run first, the two step tests at 1, 4 and 16 copies. Then main times a
 * fresh pair of one-copy worlds itself and prints their ratio, and a last report on stage copies
 * decides the exit code.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "EngineStage.h"
#include "RawStage.h"
#include "StageCopiesBench.h"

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

// Seconds per step over `steps` steps.
template <class Stage>
double timeSteps(Stage& stage, int steps) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) stage.physicsStep();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / steps;
}

}  // namespace

// The ratio comes from our own loop: both 1x worlds stepped in alternating rounds, best round of
// each, so a busy machine slows both alike.
int main(int argc, char** argv) {
    // Initialize removes the flags it knows from argv, so what is left counts as unrecognised and
    // ends the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    EngineStage engine(1);
    RawStage raw(1);
    settle(engine);
    settle(raw);
    double bestEngine = 1e9, bestRaw = 1e9;
    for (int round = 0; round < 15; ++round) {
        // The worlds carry on from round to round, so both have taken equally many steps at each
        // comparison. Keeping the minimum drops rounds slowed by other load.
        bestEngine = std::min(bestEngine, timeSteps(engine, 1000));
        bestRaw = std::min(bestRaw, timeSteps(raw, 1000));
    }
    std::printf(
        "1x world: %d bodies; engine %.2f us/step, raw Box2D %.2f us/step; "
        "begins seen %ld (engine) and %ld (raw)\n",
        engine.bodyCount(), bestEngine * 1e6, bestRaw * 1e6, engine.touches(), raw.touches());
    // 12 us against 10 us prints 1.200.
    std::printf("engine_vs_raw_box2d %.3f\n", bestEngine / bestRaw);
    return reportStageCopyRatios() ? 0 : 1;
}
