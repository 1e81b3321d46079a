#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "FlownStage.h"

// Scene loads as a player makes them, the game's components live: from the menu to a stage and
// back. The loader keeps the readings of the first scene file and the last other, so the menu and a
// stage played again are built without reading their files again; a tour through every stage from
// the menu reads each stage anew and the menu (a megabyte of it read) not.
namespace {

void loads(benchmark::State& state, const std::vector<std::string>& stages) {
    FlownStage menu("Menu", FlownStage::sourceAssets(), false);
    menu.withoutFlight();
    if (!menu.begin()) {
        state.SkipWithError("the menu does not load");
        return;
    }
    platform::Engine& engine = menu.engine();
    std::size_t next = 0;
    std::string error;
    for (auto _ : state) {
        const std::string& stage = stages[next++ % stages.size()];
        if (!engine.loadSceneNow(stage, error) || !engine.loadSceneNow("Menu", error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 2);
    menu.end();
}

void BM_MenuAndOneStage(benchmark::State& state) {
    loads(state, {"Stage_1"});
}
BENCHMARK(BM_MenuAndOneStage)->Unit(benchmark::kMillisecond);

void BM_MenuAndEveryStage(benchmark::State& state) {
    std::vector<std::string> stages;
    for (int i = 1; i <= 24; ++i) stages.push_back("Stage_" + std::to_string(i));
    loads(state, stages);
}
BENCHMARK(BM_MenuAndEveryStage)->Unit(benchmark::kMillisecond);

}  // namespace
