#include "engine/object/OxaBase.h"
#include "support/ScratchEngine.h"

#include <benchmark/benchmark.h>

namespace {

// One frame of a tree of 100,000 plain engine objects (100 groups of 1,000,
// counting each group itself) ticked and rendered through the base
// operations. Reports the time per object.
void BM_TickAndRenderTree(benchmark::State& state)
{
    constexpr int groups = 100;
    constexpr int objectsPerGroup = 1000;
    ScratchEngine scratch;
    {
        OxaBase root;
        for (int g = 0; g < groups; ++g) {
            BasicLink* group = root.addChild(new OxaBase);
            for (int i = 1; i < objectsPerGroup; ++i)
                group->addChild(new OxaBase);
        }
        double time = 0;
        for (auto _ : state) {
            root.tick(time, 0.016);
            root.render();
            time += 0.016;
        }
        state.counters["per_object"] = benchmark::Counter(
            groups * objectsPerGroup, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}
BENCHMARK(BM_TickAndRenderTree)->Unit(benchmark::kMillisecond);

}  // namespace
