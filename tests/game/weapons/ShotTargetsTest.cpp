/*
 * Checks that ShotTargets gives the very answers of a plain walk over a hit list. Scene fills a
 * list with circles from a seed and supplies the walks; the first test puts 2000 random questions
 * to both and compares the circle and the distance. The second changes the list between questions
 * and asks ShotTargets::of anew each time, so an answer kept from an earlier state of the list
 * would show. One generator draws the scene and then the questions, so a seed settles the whole
 * run.
 */
#include "game/weapons/ShotTargets.h"

#include "engine/app/Oxa.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameObject.h"
#include "game/weapons/Bullet.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// A field of enemies of mixed sizes, some of them out of the fight, and the
// answers of a plain walk over the whole hit list to compare with.
class Scene {
public:
    explicit Scene(uint32_t seed) : random(seed)
    {
        std::uniform_real_distribution<float> x(-400, 400);
        std::uniform_real_distribution<float> y(-300, 300);
        std::uniform_real_distribution<float> radius(0.5f, 40);
        for (int i = 0; i < 150; ++i) {
            auto& owner = owners.emplace_back(std::make_unique<GameObject>());
            owner->field = &field;
            owner->setPosition(x(random), y(random), 0);
            auto* circle = new CollisionCircle;
            circle->local_construct(owner.get(), 0, 0, Unsent(0), radius(random));
            // Every 11th circle is inactive and every 13th owner has its collisions off, 24 of the
            // 150 in all, as i = 0 and i = 143 are both. The walks leave it to Bullet::counts
            // which circles take part.
            circle->bActive = i % 11 != 0;
            owner->bCollisionsOff = i % 13 == 0;
            owner->registerCollisionCircles(hitList);
        }
    }

    // `best` goes in as the distance to beat and comes out as the distance found. The comparison
    // is strict, so of two circles equally near the one earlier in the list wins, and without a
    // hit `best` stays as it was.
    CollisionCircle* naiveNearest(const Vec3& start, float angle, float length, float halfWidth, float& best)
    {
        CollisionCircle* target = nullptr;
        for (BasicLink* link = hitList.firstChild; link; link = link->next) {
            auto* circle = static_cast<CollisionCircle*>(static_cast<ObjectRefNode*>(link)->target());
            float distance = 0;
            if (Bullet::counts(circle) && circle->rayHit(start, angle, length, halfWidth, false, &distance) &&
                distance < best) {
                best = distance;
                target = circle;
            }
        }
        return target;
    }
    // Returns the first match in list order, which need not be the nearest circle.
    CollisionCircle* naiveFirst(const Vec3& point, float extra)
    {
        for (BasicLink* link = hitList.firstChild; link; link = link->next) {
            auto* circle = static_cast<CollisionCircle*>(static_cast<ObjectRefNode*>(link)->target());
            if (Bullet::counts(circle) && circle->containsPoint(point, extra))
                return circle;
        }
        return nullptr;
    }

    std::mt19937 random;
    // The owners keep a pointer to this member, so a Scene must stay where it was built.
    GameField field{{-400, 300, 400, -300}, {-400, 300, 400, -300}, {-400, 300, 400, -300}};
    std::vector<std::unique_ptr<GameObject>> owners;
    OxaBase hitList;
};

class ShotTargetsTest : public ::testing::TestWithParam<uint32_t> {
protected:
    // The engine is built from the clock, so the clock has to be declared first.
    FakeClock clock;
    Oxa engine{clock};
};

TEST_P(ShotTargetsTest, AnswersAsAWalkOverTheWholeListInListOrder)
{
    Scene scene(GetParam());
    ShotTargets& targets = ShotTargets::of(scene.hitList);
    // The points reach 50 beyond the range of the circles' centres, and the angles pass half a
    // turn both ways, so questions from the edge and unreduced angles come up too.
    std::uniform_real_distribution<float> x(-450, 450);
    std::uniform_real_distribution<float> y(-350, 350);
    std::uniform_real_distribution<float> angle(-4, 4);
    std::uniform_real_distribution<float> length(0, 120);
    std::uniform_real_distribution<float> width(0, 20);
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        const Vec3 start(x(scene.random), y(scene.random), 0);
        const float a = angle(scene.random);
        const float l = length(scene.random);
        const float w = width(scene.random);
        float best = Bullet::NO_HIT;
        float naiveBest = Bullet::NO_HIT;
        CollisionCircle* expected = scene.naiveNearest(start, a, l, w, naiveBest);
        ASSERT_EQ(targets.nearestOnRay(start, a, l, w, best), expected) << i;
        // No tolerance here: the distance has to be the same float, not merely a close one.
        EXPECT_EQ(best, naiveBest);
        ASSERT_EQ(targets.firstContaining(start, w), scene.naiveFirst(start, w)) << i;
        hits += expected != nullptr;
    }
    // Two null answers agree as well, so without a good number of real hits the loop would prove
    // little.
    EXPECT_GT(hits, 100);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShotTargetsTest, ::testing::Values(1u, 5u, 77u, 2024u));

// A circle that joins the list after the frame's first question (a rock
// that splits as a shot kills it) is found by the next shot of that frame,
// as the walk finds it; so is one that joins after the last node has gone.
TEST_P(ShotTargetsTest, FindsACircleRegisteredLaterInTheFrame)
{
    Scene scene(GetParam());
    // Beyond the scene's circles, in a field wide enough to hold it.
    const GameField wide{{-3000, 3000, 3000, -3000}, {-3000, 3000, 3000, -3000}, {-3000, 3000, 3000, -3000}};
    const Vec3 far(2000, 2000, 0);
    // The scene's circles end at 440 at the most, so nothing can be found at 2000 yet.
    EXPECT_EQ(ShotTargets::of(scene.hitList).firstContaining(far, 1), nullptr);
    const auto join = [&](float x) {
        auto& owner = scene.owners.emplace_back(std::make_unique<GameObject>());
        owner->field = &wide;
        owner->setPosition(x, 2000, 0);
        auto* circle = new CollisionCircle;
        circle->local_construct(owner.get(), 0, 0, Unsent(0), 60.0f);
        owner->registerCollisionCircles(scene.hitList);
        return circle;
    };
    CollisionCircle* late = join(2000);
    float best = Bullet::NO_HIT;
    EXPECT_EQ(ShotTargets::of(scene.hitList).firstContaining(far, 1), late);
    EXPECT_EQ(ShotTargets::of(scene.hitList).nearestOnRay({1800, 2000, 0}, 0, 400, 0, best), late);
    // The circle's near edge is at 2000 - 60 = 1940, and the ray starts at 1800.
    EXPECT_NEAR(best, 140, 1e-3);

    // With one node taken out and one added, the list is as long as at the last question, so its
    // length alone doesn't give the change away.
    BasicLink* last = scene.hitList.lastChild;
    scene.hitList.removeChild(last);
    delete static_cast<ObjectRefNode*>(last);
    // This circle spans 2240 to 2360 and the earlier one 1940 to 2060, so only the new one can
    // hold the point asked for.
    CollisionCircle* later = join(2300);
    EXPECT_EQ(ShotTargets::of(scene.hitList).firstContaining({2300, 2000, 0}, 1), later);
}

}  // namespace
