/*
 * Checks the collision grid against plain double loops over the same circles. A Scene built from a
 * seed holds targets and moving bullets; its naive methods test the pairs one by one, and gridHits
 * asks a grid built from the same target list. Both give pairs of bullet and target indices, which
 * must agree in content and in order.
 */
#include "game/core/CollisionGrid.h"

#include "engine/app/Oxa.h"
#include "game/core/CollisionCircle.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// A wave's worth of enemy circles, some huge, some far out, some gone, and
// bullets that moved up to several diameters in the last frame.
class Scene {
public:
    // A seed repeats its scene within one build, but the order in which the pick arguments are
    // evaluated is up to the compiler, so no test should rely on particular positions or counts.
    Scene(uint32_t seed, int enemies, int bullets) : random(seed)
    {
        for (int i = 0; i < enemies; ++i) {
            // About one target in twenty is null but keeps its place in the list, so the grid has
            // to skip it without shifting the indices of those after it.
            const bool bGone = pick(0, 1) < 0.05f;
            targets.push_back(bGone ? nullptr : make(pick(-400, 400), pick(-300, 300), radius()));
        }
        targets.push_back(make(pick(-400, 400), pick(-300, 300), 250));  // a boss
        targets.push_back(make(5000, -3000, 10));                        // far off screen
        for (int i = 0; i < bullets; ++i) {
            CollisionCircle* bullet = make(pick(-450, 450), pick(-350, 350), pick(0, 4));
            // The path is set directly, without an owner or a frame change. It can be up to about
            // 85 long, while a bullet's diameter is at most 8.
            bullet->prevCentre = bullet->centre + Vec3(pick(-60, 60), pick(-60, 60), 0);
            movers.push_back(bullet);
        }
    }

    Pairs naivePointHits() const
    {
        Pairs pairs;
        // Bullets on the outside and targets in rising order on the inside set the order that the
        // grid's answers must match.
        for (size_t b = 0; b < movers.size(); ++b)
            for (size_t t = 0; t < targets.size(); ++t)
                if (targets[t] && targets[t]->containsPoint(movers[b]->centre, movers[b]->worldRadius))
                    pairs.emplace_back(int(b), int(t));
        return pairs;
    }
    Pairs naiveSweepHits() const
    {
        Pairs pairs;
        for (size_t b = 0; b < movers.size(); ++b)
            for (size_t t = 0; t < targets.size(); ++t)
                if (targets[t] && movers[b]->sweepHitsCircle(*targets[t]))
                    pairs.emplace_back(int(b), int(t));
        return pairs;
    }
    template <class Query>
    Pairs gridHits(Query query)
    {
        CollisionGrid grid;
        grid.build(targets);
        Pairs pairs;
        // One vector serves all the queries, so a query must clear it first; otherwise earlier
        // hits would be counted again for the next bullet.
        std::vector<int> hits;
        for (size_t b = 0; b < movers.size(); ++b) {
            query(grid, *movers[b], hits);
            for (const int t : hits)
                pairs.emplace_back(int(b), t);
        }
        return pairs;
    }

    std::vector<CollisionCircle*> targets;
    std::vector<CollisionCircle*> movers;

private:
    float pick(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
    float radius() { return pick(0, 1) < 0.1f ? pick(40, 120) : pick(4, 24); }
    CollisionCircle* make(float x, float y, float r)
    {
        auto circle = std::make_unique<CollisionCircle>();
        circle->centre = circle->prevCentre = {x, y, 0};
        circle->worldRadius = r;
        // The circles live on the heap, so the raw pointers in targets and movers stay valid when
        // this vector grows.
        owned.push_back(std::move(circle));
        return owned.back().get();
    }

    std::mt19937 random;
    std::vector<std::unique_ptr<CollisionCircle>> owned;
};

class CollisionGridTest : public ::testing::TestWithParam<uint32_t> {
protected:
    FakeClock clock;
    Oxa engine{clock};
};

TEST_P(CollisionGridTest, FindsExactlyTheNaivePairsInTheSameOrder)
{
    Scene scene(GetParam(), 300, 300);
    const Pairs points = scene.naivePointHits();
    // Without this, two empty lists would agree and prove nothing.
    EXPECT_FALSE(points.empty());
    EXPECT_EQ(scene.gridHits([](CollisionGrid& grid, const CollisionCircle& bullet, std::vector<int>& out) {
        grid.pointHits(bullet.centre, bullet.worldRadius, out);
    }),
              points);
    const Pairs sweeps = scene.naiveSweepHits();
    // More sweep hits than point hits means that some bullets touch a target only along their way.
    EXPECT_GT(sweeps.size(), points.size());
    EXPECT_EQ(scene.gridHits([](CollisionGrid& grid, const CollisionCircle& bullet, std::vector<int>& out) {
        grid.sweepHits(bullet, out);
    }),
              sweeps);
}

INSTANTIATE_TEST_SUITE_P(Seeds, CollisionGridTest, ::testing::Values(1u, 2u, 17u, 404u, 9001u, 123456u));

TEST(CollisionGridEdgeTest, AnEmptyListAnswersNothing)
{
    FakeClock clock;
    Oxa engine{clock};
    CollisionGrid grid;
    grid.build({nullptr});
    // The 7 stands for an earlier answer: a query that finds nothing must still remove it.
    std::vector<int> out{7};
    grid.pointHits({0, 0, 0}, 100, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
