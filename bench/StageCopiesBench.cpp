#include "StageCopiesBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

#include "FlownStage.h"
#include "StageCopies.h"

// Stage_3 with its walls copied K times: what a frame costs as the stage grows while what moves
// stays the same. The copies stand beyond the goal, so the flight is the same flight.
namespace {

constexpr const char* stageName = "Stage_3";

struct Flight {
    double meanFrame = 0.0;  // seconds, first frame left out
    bool cleared = false;
    std::uint64_t hash = 0;
};

Flight fly(FlownStage& stage) {
    Flight flight;
    if (!stage.begin()) return flight;
    double run = 0.0;
    std::int64_t frames = 0;
    while (!stage.over()) {
        auto start = std::chrono::steady_clock::now();
        stage.frame();
        run += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    flight.meanFrame = run / double(frames);
    flight.cleared = stage.cleared();
    flight.hash = stage.stateHash();
    // Freed before the next flight of either stage: the one flown while the other's session
    // was still held got fresh memory at the top of the heap and read a quarter faster.
    stage.end();
    return flight;
}

// The hash of the flight over the shipped stage, the one every copied stage must end with.
std::uint64_t shippedHash() {
    static const std::uint64_t hash = [] {
        FlownStage stage(stageName, FlownStage::sourceAssets(), false);
        return fly(stage).hash;
    }();
    return hash;
}

// One iteration flies one whole run; the time shown is its mean frame.
void flyCopies(benchmark::State& state, bool drawn) {
    StageCopies copies(stageName, static_cast<int>(state.range(0)));
    FlownStage stage(stageName, copies.assets(), drawn);
    for (auto _ : state) {
        Flight flight = fly(stage);
        if (!flight.cleared || flight.hash != shippedHash()) {
            state.SkipWithError("the flight over the copied stage is not the shipped one");
            return;
        }
        state.SetIterationTime(flight.meanFrame);
    }
    state.counters["added_objects"] = copies.addedObjects();
}

void BM_Stage3CopiesLoop(benchmark::State& state) {
    flyCopies(state, false);
}
BENCHMARK(BM_Stage3CopiesLoop)
    ->Arg(1)
    ->Arg(8)
    ->Arg(64)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);

void BM_Stage3CopiesDrawn(benchmark::State& state) {
    flyCopies(state, true);
}
BENCHMARK(BM_Stage3CopiesDrawn)
    ->Arg(1)
    ->Arg(8)
    ->Arg(64)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace

bool reportStageCopyRatios() {
    StageCopies one(stageName, 1), many(stageName, 64);
    const std::uint64_t expected = shippedHash();
    bool same = true;
    auto best = [&](bool drawn, int rounds, double& bestOne, double& bestMany) {
        FlownStage a(stageName, one.assets(), drawn), b(stageName, many.assets(), drawn);
        bestOne = bestMany = 1e9;
        for (int round = 0; round < rounds; ++round) {
            for (auto [stage, bestOf] : {std::pair{&a, &bestOne}, std::pair{&b, &bestMany}}) {
                Flight flight = fly(*stage);
                same = same && flight.cleared && flight.hash == expected;
                *bestOf = std::min(*bestOf, flight.meanFrame);
            }
        }
    };
    double loopOne, loopMany, drawnOne, drawnMany;
    best(false, 9, loopOne, loopMany);
    best(true, 3, drawnOne, drawnMany);
    std::printf("Stage_3 frame loop: 1x walls %.2f us, 64x walls %.2f us\n", loopOne * 1e6,
                loopMany * 1e6);
    std::printf("stage_copies_loop_64_vs_1 %.3f\n", loopMany / loopOne);
    std::printf("Stage_3 drawn frame: 1x walls %.3f ms, 64x walls %.3f ms\n", drawnOne * 1e3,
                drawnMany * 1e3);
    std::printf("stage_copies_drawn_64_vs_1 %.3f\n", drawnMany / drawnOne);
    if (!same) std::printf("a flight over the copied stages missed the goal or its state hash\n");
    return same;
}
