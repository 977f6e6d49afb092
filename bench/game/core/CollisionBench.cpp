#include "game/core/CollisionCircle.h"
#include "game/core/CollisionGrid.h"
#include "support/ScratchEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <random>
#include <vector>

namespace {

// A heavy wave on a 1024 x 768 field: 300 enemy circles of radius 8 to 40
// and 300 bullets of radius 2 to 4.
struct WaveScene {
    WaveScene()
    {
        std::mt19937 random(7);
        auto pick = [&random](float low, float high) {
            return std::uniform_real_distribution<float>(low, high)(random);
        };
        for (int i = 0; i < 300; ++i) {
            enemies.push_back(&owned.emplace_back());
            enemies.back()->centre = {pick(-512, 512), pick(-384, 384), 0};
            enemies.back()->worldRadius = pick(8, 40);
            bullets.push_back(&owned.emplace_back());
            bullets.back()->centre = {pick(-512, 512), pick(-384, 384), 0};
            bullets.back()->worldRadius = pick(2, 4);
        }
    }

    std::deque<CollisionCircle> owned;
    std::vector<CollisionCircle*> enemies;
    std::vector<CollisionCircle*> bullets;
};

// Every bullet against every enemy circle, as a walk over the whole list.
int naivePass(const WaveScene& scene)
{
    int hits = 0;
    for (const CollisionCircle* bullet : scene.bullets)
        for (const CollisionCircle* enemy : scene.enemies)
            hits += enemy->containsPoint(bullet->centre, bullet->worldRadius);
    return hits;
}

// The same pass through the grid, rebuilt every frame as the game does.
size_t gridPass(const WaveScene& scene, CollisionGrid& grid, std::vector<int>& hits)
{
    grid.build(scene.enemies);
    size_t count = 0;
    for (const CollisionCircle* bullet : scene.bullets) {
        grid.pointHits(bullet->centre, bullet->worldRadius, hits);
        count += hits.size();
    }
    return count;
}

void BM_CollisionPassNaive(benchmark::State& state)
{
    ScratchEngine scratch;
    WaveScene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(naivePass(scene));
}
BENCHMARK(BM_CollisionPassNaive);

// The grid's pass is timed; each iteration also runs the naive pass on the
// same scene, and the counter is how many times longer that one took.
void BM_CollisionPassGrid(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    ScratchEngine scratch;
    WaveScene scene;
    CollisionGrid grid;
    std::vector<int> hits;
    Clock::duration gridTime{};
    Clock::duration naiveTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(gridPass(scene, grid, hits));
        const Clock::time_point middle = Clock::now();
        benchmark::DoNotOptimize(naivePass(scene));
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
        gridTime += middle - start;
        naiveTime += end - middle;
    }
    state.counters["naive_over_grid"] = double(naiveTime.count()) / double(std::max<Clock::rep>(gridTime.count(), 1));
}
BENCHMARK(BM_CollisionPassGrid)->UseManualTime();

}  // namespace
