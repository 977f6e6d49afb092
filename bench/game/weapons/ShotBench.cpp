/*
 * Times two ways of finding the nearest collision circle that a shot's path meets: a plain walk
 * over the whole hit list, and a lookup through ShotTargets. Both run on a scene built from a
 * fixed seed and return one entry per shot, in shot order, so their results can be compared
 * element by element. The grid benchmark makes that comparison once, before its timed loop, and
 * reports an error instead of a time if they differ.
 */
#include "engine/base/EngineCore.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameObject.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/ShotTargets.h"
#include "support/ScratchEngine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// A heavy frame: 200 enemies of radius 8 to 40 on a 1024 x 768 field and
// 500 player shots, each testing the way it flew this frame (up to 50
// units, a machine-gun shot's) as the fast shots do.
struct ShotScene {
    struct Shot {
        Vec3 start;
        float angle;
        float length;
    };

    ShotScene()
    {
        // The fixed seed gives each scene the same enemies and shots within one build, so both
        // benchmarks time the same work.
        std::mt19937 random(11);
        auto pick = [&random](float low, float high) {
            return std::uniform_real_distribution<float>(low, high)(random);
        };
        for (int i = 0; i < 200; ++i) {
            auto& owner = enemies.emplace_back(std::make_unique<GameObject>());
            owner->field = &field;
            owner->setPosition(pick(-512, 512), pick(-384, 384), 0);
            auto* circle = new CollisionCircle;
            circle->local_construct(owner.get(), 0, 0, Unsent(0), pick(8, 40));
            owner->registerCollisionCircles(hitList);
        }
        for (int i = 0; i < 500; ++i)
            shots.push_back({{pick(-512, 512), pick(-384, 384), 0}, pick(1.2f, 1.9f), pick(5, 50)});
    }

    // The hits of a walk over the whole list, in shot order.
    std::vector<CollisionCircle*> naivePass()
    {
        std::vector<CollisionCircle*> hits;
        for (const Shot& shot : shots) {
            // Stays null for a shot that hits nothing, which keeps one entry per shot.
            CollisionCircle* target = nullptr;
            float best = Bullet::NO_HIT;
            for (BasicLink* link = hitList.firstChild; link; link = link->next) {
                auto* circle = static_cast<CollisionCircle*>(static_cast<ObjectRefNode*>(link)->target());
                float distance = 0;
                // The comparison is strict, so of two circles at the same distance the earlier in
                // the list is kept.
                if (Bullet::counts(circle) && circle->rayHit(shot.start, shot.angle, shot.length, 0, false, &distance) &&
                    distance < best) {
                    best = distance;
                    target = circle;
                }
            }
            hits.push_back(target);
        }
        return hits;
    }

    // The same through the frame's grid, built anew as each frame does.
    std::vector<CollisionCircle*> gridPass()
    {
        // Each pass counts as a new frame, so the time includes building the grid.
        ++OXA_CORE->frameNumber;
        ShotTargets& targets = ShotTargets::of(hitList);
        std::vector<CollisionCircle*> hits;
        for (const Shot& shot : shots) {
            float best = Bullet::NO_HIT;
            hits.push_back(targets.nearestOnRay(shot.start, shot.angle, shot.length, 0, best));
        }
        return hits;
    }

    // Declared before the enemies, which point to it, and therefore destroyed after them.
    GameField field{{-512, 384, 512, -384}, {-512, 384, 512, -384}, {-512, 384, 512, -384}};
    std::vector<std::unique_ptr<GameObject>> enemies;
    OxaBase hitList;
    std::vector<Shot> shots;
};

void BM_ShotPassNaive(benchmark::State& state)
{
    // Declared before the scene, the engine outlives it.
    ScratchEngine scratch;
    ShotScene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.naivePass());
}
BENCHMARK(BM_ShotPassNaive);

void BM_ShotPassGrid(benchmark::State& state)
{
    ScratchEngine scratch;
    ShotScene scene;
    if (scene.gridPass() != scene.naivePass()) {
        state.SkipWithError("the grid's hits differ from the walk's");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.gridPass());
}
BENCHMARK(BM_ShotPassGrid);

}  // namespace
