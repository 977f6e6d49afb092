#include "engine/object/OxaBase.h"
#include "support/ScratchEngine.h"
#include "support/SideBySide.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// The plainest way to hold the same objects: a flat vector of owners calling
// a virtual tick and render, each object as large as an engine object and
// doing the engine object's own work, the time in its state. It stays outside
// the anonymous namespace: a class the compiler sees whole, with nothing
// derived from it, has its calls made direct and inlined, and its empty
// render vanishes, so the baseline would no longer read an object's class at
// all, as every virtual call does.
class PlainTreeObject {
public:
    virtual ~PlainTreeObject() = default;
    virtual void tick(double, double dt)
    {
        timeInState += dt;
        if (stateLeft > 0)
            stateLeft -= dt;
    }
    virtual void render() { benchmark::DoNotOptimize(this); }

private:
    double timeInState = 0;
    double stateLeft = 0;
    char rest[sizeof(OxaBase) - 2 * sizeof(double) - sizeof(void*)]{};
};
static_assert(sizeof(PlainTreeObject) == sizeof(OxaBase));

namespace {

constexpr int objects = 100000;

// A tree of 100,000 plain engine objects in groups of the given size,
// counting each group itself.
void buildTree(OxaBase& root, int objectsPerGroup)
{
    for (int g = 0; g < objects / objectsPerGroup; ++g) {
        BasicLink* group = root.addChild(new OxaBase);
        for (int i = 1; i < objectsPerGroup; ++i)
            group->addChild(new OxaBase);
    }
}

// One frame ticked and rendered through the engine's tree, and the same
// frame over the vector of plain objects, alternately in one loop. Reports
// both per object, the vector's time over the tree's and the tree's over the
// vector's (the tree is to take at most 1.5 times the vector's time in groups
// of 1,000, at most 1.3 times in groups of 10, the size of most enemy groups).
void BM_TickAndRenderTree(benchmark::State& state)
{
    ScratchEngine scratch;
    OxaBase root;
    buildTree(root, int(state.range(0)));
    std::vector<std::unique_ptr<PlainTreeObject>> plain;
    plain.reserve(objects);
    for (int i = 0; i < objects; ++i)
        plain.push_back(std::make_unique<PlainTreeObject>());

    SideBySide timing;
    double time = 0;
    for (auto _ : state) {
        timing.engine([&] {
            root.tick(time, 0.016);
            root.render();
        });
        timing.baseline([&] {
            for (auto& object : plain)
                object->tick(time, 0.016);
            for (auto& object : plain)
                object->render();
        });
        time += 0.016;
    }
    timing.report(state, "tree", "vector", objects);
    state.counters["tree_over_vector"] = state.counters["tree_ns"] / state.counters["vector_ns"];
}
BENCHMARK(BM_TickAndRenderTree)->ArgName("group")->Arg(1000)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
