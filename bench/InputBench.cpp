#include <benchmark/benchmark.h>

#include "platform/input/Input.h"
#include "platform/input/InputScript.h"

// A script that holds N fingers at once: pressed in one frame, moved in the next, lifted in the
// third. The time per finger must stay flat from a thousand fingers to a million; a walk over
// the held fingers per event shows as a time per finger that grows with N.
namespace {

platform::InputScript heldFingers(int count) {
    using Action = platform::InputScript::Action;
    platform::InputScript script;
    for (std::int64_t frame = 1; frame <= 3; ++frame) {
        for (int i = 0; i < count; ++i) {
            platform::InputScript::Event e;
            e.frame = frame;
            e.action = frame == 1 ? Action::Down : frame == 2 ? Action::Move : Action::Up;
            e.fingerId = i * 7;
            e.position = {float(i % 1920), float(frame)};
            script.add(e);
        }
    }
    return script;
}

void BM_ScriptHeldFingers(benchmark::State& state) {
    const int count = int(state.range(0));
    platform::InputScript script = heldFingers(count);
    for (auto _ : state) {
        platform::Input input;
        script.rewind();
        for (std::int64_t frame = 1; frame <= 4; ++frame) {
            script.feed(input, frame);
            input.beginFrame();
            benchmark::DoNotOptimize(input.touches().data());
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ScriptHeldFingers)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
