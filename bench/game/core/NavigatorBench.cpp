/*
 * Measures what ticking many navigators costs when their kinds of motion are evenly mixed. The
 * scene creates its objects, targets and shared path up front, so the timed loop holds nothing but
 * ticks. Game time moves on by a sixtieth of a second per iteration and is never reset, so the
 * result averages over many points along the motions.
 */
#include "game/core/GameObject.h"
#include "game/core/NavTargets.h"
#include "game/core/Navigator.h"
#include "game/core/RecordingRole.h"
#include "game/core/SharedPath.h"
#include "support/ScratchEngine.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>

namespace {

constexpr int OBJECTS = 1000;

// A thousand objects on the host, each on one of seven motions that run for
// ever: lines and paths that loop, hovering, spinning, riding a shared path,
// wobbling and flying straight.
class MixedMotions {
public:
    MixedMotions()
    {
        shared.local_setup(0, 0.1f, 0);
        shared.local_setLooping(true);
        addPoints(shared);
        shared.netPostReplicate();
        for (int i = 0; i < OBJECTS; ++i) {
            GameObject& object = objects.emplace_back();
            Navigator& navigator = navigators.emplace_back();
            navigator.local_setOwner(&object);
            navigator.local_setLoopFrom(1);
            navigator.local_addTarget(motion(i));
        }
    }
    // Clears the targets while the objects and the shared path, which some targets point to, still
    // exist.
    ~MixedMotions()
    {
        for (Navigator& navigator : navigators)
            navigator.local_clearTargets();
    }

    void tick(double time, double dt)
    {
        // The path gets the frame's time before the navigators whose targets follow it.
        shared.tick(time, dt);
        for (Navigator& navigator : navigators)
            navigator.tick(time, dt);
    }

private:
    template <class Path>
    static void addPoints(Path& path)
    {
        path.local_addPoint(-300, -200, Unsent(0), 100, 0, Unsent(0));
        path.local_addPoint(300, -100, Unsent(0), 0, 100, Unsent(0));
        path.local_addPoint(200, 200, Unsent(0), -100, 0, Unsent(0));
        path.local_addPoint(-250, 150, Unsent(0), 0, -100, Unsent(0));
    }

    NavTarget* motion(int i)
    {
        // f runs from 0 to 96, so f / 97 stays below 1. As 97 and 7 share no factor, kind and f
        // repeat together only after 679 objects: object 679 has the same motion as object 0.
        const float f = float(i % 97);
        switch (i % 7) {
        case 0: {
            auto* line = new NavTargetLine;
            line->local_setEnd(40 + f, false, 300 - f, f, Unsent(0));
            return line;
        }
        case 1: {
            auto* bezier = new NavTargetBezier;
            addPoints(*bezier);
            bezier->local_setSpeed(120, false);
            return bezier;
        }
        case 2: {
            auto* hover = new NavTargetLissajous;
            hover->local_setFigure(30 + f, 0.25f, 0, f / 97);
            return hover;
        }
        case 3: {
            auto* spin = new NavTargetSpin;
            spin->local_setSpinRate(1 + f / 50);
            return spin;
        }
        case 4: {
            auto* follow = new NavTargetPathFollow;
            follow->local_setPath(&shared, f / 97);
            return follow;
        }
        case 5: {
            auto* wobble = new NavTargetBezierWobble;
            addPoints(*wobble);
            wobble->local_setWobble(100, false, 20, 3, f, 0.5f);
            return wobble;
        }
        default: {
            auto* velocity = new NavTargetVelocity;
            velocity->local_setVelocity(50 - f, f - 50, Unsent(0), false);
            return velocity;
        }
        }
    }

    SharedPath shared;
    // A deque keeps its elements in place as it grows at the end, so the owner pointers given to
    // the navigators stay valid.
    std::deque<GameObject> objects;
    std::deque<Navigator> navigators;
};

// One frame of a thousand navigators; items are navigator ticks.
void BM_NavigatorTicksMixedMotions(benchmark::State& state)
{
    ScratchEngine scratch;
    RecordingRole role;
    {
        // The inner block ends the scene, with its clearing of targets, while scratch and role are
        // still there.
        MixedMotions scene;
        double time = 0;
        for (auto _ : state)
            scene.tick(time += 1.0 / 60, 1.0 / 60);
        state.SetItemsProcessed(int64_t(state.iterations()) * OBJECTS);
    }
}
BENCHMARK(BM_NavigatorTicksMixedMotions);

}  // namespace
