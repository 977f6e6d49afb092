/*
 * Pins down the geometry of collision circles: how they follow their owner, when they contain a
 * point, and what sweeps, rays and beams hit. The fixture hangs circles on two game objects and
 * advances the engine's frame number by hand, since a circle's path runs from its centre at the
 * start of the frame to its centre now. A test therefore places the object, adds the circle,
 * starts a new frame and only then moves the object. The expected values follow from round
 * coordinates and can be worked out on paper.
 */
#include "game/core/CollisionCircle.h"

#include "engine/app/Oxa.h"
#include "game/core/GameObject.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float PI = std::numbers::pi_v<float>;

class CollisionCircleTest : public ::testing::Test {
protected:
    // A circle of the owner, placed where the owner stands now.
    CollisionCircle& circleOf(GameObject& object, float x, float y, float radius)
    {
        // No owning pointer is kept here: the circle is linked into the object's own list of
        // circles, which the first test checks through firstChild.
        auto* circle = new CollisionCircle;
        circle->local_construct(&object, x, y, Unsent(0), radius);
        return *circle;
    }
    // A circle that moved from one place to another since the last frame.
    CollisionCircle& moved(GameObject& object, float radius, Vec3 from, Vec3 to)
    {
        object.setPosition(from.x, from.y, from.z);
        CollisionCircle& circle = circleOf(object, 0, 0, radius);
        // The new frame has to come between the two placements, so that the first place becomes
        // prevCentre and the second the current centre.
        nextFrame();
        object.setPosition(to.x, to.y, to.z);
        return circle;
    }
    void nextFrame() { ++OXA_CORE->frameNumber; }

    // The order of the members matters: the engine refers to the clock, and the game objects are
    // built after the engine and destroyed before it.
    FakeClock clock;
    Oxa engine{clock};
    GameObject mover;
    GameObject target;
};

TEST_F(CollisionCircleTest, CirclesFollowTheirOwnersRotationAndScale)
{
    mover.setPosition(100, 50, 0);
    CollisionCircle& circle = circleOf(mover, 10, 0, 5);
    EXPECT_EQ(circle.centre, Vec3(110, 50, 0));
    EXPECT_EQ(mover.circles.firstChild, &circle);

    // Rotation and scale are plain fields, so updateVisuals has to carry them to the circle. The
    // offset (10, 0) doubles to (20, 0), turns by 90 degrees to (0, 20) and lands at (100, 70);
    // the radius 5 becomes 10.
    mover.rotation.z = PI / 2;
    mover.scale = {2, 2, 1};
    mover.updateVisuals();
    EXPECT_NEAR(circle.centre.x, 100, 1e-4);
    EXPECT_NEAR(circle.centre.y, 70, 1e-4);
    EXPECT_EQ(circle.worldRadius, 10);
}

TEST_F(CollisionCircleTest, ContainmentIsStrictAtTouchingAndCountsScale)
{
    mover.scale = {2, 2, 1};
    mover.setPosition(0, 0, 0);
    CollisionCircle& circle = circleOf(mover, 0, 0, 5);  // world radius 10
    // The extra is added to the world radius. With 3 the reach is 13, so a point 13 away is
    // outside and one 12 away inside. (6, 8) is exactly 10 away and needs the extra 0.01.
    const struct {
        Vec3 point;
        float extra;
        bool inside;
    } cases[] = {
        {{9.9f, 0, 0}, 0, true},  {{10, 0, 0}, 0, false}, {{0, 13, 0}, 3, false},
        {{0, 12, 0}, 3, true},    {{6, 8, 0}, 0, false},  {{6, 8, 0}, 0.01f, true},
        {{0, 0, 11}, 0, false},  // z counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z << " +" << c.extra);
        EXPECT_EQ(circle.containsPoint(c.point, c.extra), c.inside);
    }
}

TEST_F(CollisionCircleTest, ANewCircleSweepsNothingAndLaterMovesSweepFromTheFramesStart)
{
    target.setPosition(50, 0, 0);
    CollisionCircle& hit = circleOf(target, 0, 0, 1);
    mover.setPosition(100, 0, 0);
    CollisionCircle& circle = circleOf(mover, 0, 0, 5);
    EXPECT_EQ(circle.prevCentre, circle.centre);
    EXPECT_FALSE(circle.sweepHitsCircle(hit));

    nextFrame();
    mover.setPosition(120, 0, 0);
    mover.setPosition(0, 0, 0);  // a second move in the same frame
    // The path to 0 crosses the target at 50 whether it starts at 100 or at 120, so the hit alone
    // would not show which start was kept; this check does.
    EXPECT_EQ(circle.prevCentre, Vec3(100, 0, 0));
    EXPECT_TRUE(circle.sweepHitsCircle(hit));
}

TEST_F(CollisionCircleTest, SweepsSampleAtMostOneDiameterApartAndNotThePreviousCentre)
{
    // t runs backwards, from the new centre at 0 to the previous one at 1, so the samples stand at
    // x = 10 and x = 5. A target at -0.4 with radius 0.1 is 5.4 from the nearer sample, beyond the
    // reach of 5.1, though the previous centre at 0 would have touched it.
    const struct {
        float targetX;
        float targetRadius;
        bool hit;
    } cases[] = {
        {5, 0.1f, true},     // the sample at t = 0.5
        {10, 0.1f, true},    // the new centre
        {-5, 0.5f, false},   // reached only from the previous centre (t = 1)
        {-0.4f, 0.1f, false},
    };
    // Moved by exactly its diameter: samples at t = 0 and t = 0.5 only.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "target at " << c.targetX);
        GameObject m;
        GameObject t;
        CollisionCircle& circle = moved(m, 5, {0, 0, 0}, {10, 0, 0});
        t.setPosition(c.targetX, 0, 0);
        CollisionCircle& other = circleOf(t, 0, 0, c.targetRadius);
        EXPECT_EQ(circle.sweepHitsCircle(other), c.hit);
        // Sweeping against a circle must equal sweeping against its centre with its radius as the
        // extra.
        EXPECT_EQ(circle.sweepHitsPoint(other.centre, c.targetRadius), c.hit);
    }
}
TEST_F(CollisionCircleTest, AFastPointlikeCircleHitsNothingOnItsWay)
{
    CollisionCircle& circle = moved(mover, 0, {0, 0, 0}, {100, 0, 0});
    target.setPosition(50, 0, 0);
    EXPECT_FALSE(circle.sweepHitsCircle(circleOf(target, 0, 0, 10)));
    // With radius 0 the sweep reports no hit even when the circle stands still on the very point
    // asked about.
    CollisionCircle& still = moved(target, 0, {50, 0, 0}, {50, 0, 0});
    EXPECT_FALSE(still.sweepHitsPoint({50, 0, 0}, 1));
}

TEST_F(CollisionCircleTest, RaysReportWhereTheyMeetTheCircle)
{
    target.setPosition(100, 0, 0);
    CollisionCircle& circle = circleOf(target, 0, 0, 10);
    // The circle spans x from 90 to 110. "Grazing" passes 10 from the centre, within the reach of
    // 11, and is met at x = 100; "beside" passes at 12 and misses. From inside, the distance is 0
    // whatever the angle, and the normal points from the centre to the origin. "Short" would meet
    // the circle at 100, past its range of 95.
    const struct {
        const char* name;
        Vec3 origin;
        float angle;
        float range;
        float extra;
        bool hit;
        float distance;
        float normal;
    } cases[] = {
        {"on the axis", {0, 0, 0}, 0, 500, 0, true, 90, PI},
        {"grazing", {0, 10, 0}, 0, 500, 1, true, 100, PI / 2},
        {"beside", {0, 12, 0}, 0, 500, 1, false, 0, 0},
        {"inside", {95, 0, 0}, PI / 2, 1, 0, true, 0, PI},
        {"behind", {150, 0, 0}, 0, 500, 0, false, 0, 0},
        {"short", {0, 10, 0}, 0, 95, 1, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No row expects -1, so an output left unwritten on a hit fails the comparison.
        float distance = -1;
        float normal = -1;
        ASSERT_EQ(circle.rayHit(c.origin, c.angle, c.range, c.extra, false, &distance, &normal), c.hit);
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-3);
            EXPECT_NEAR(normal, c.normal, 1e-5);
        }
    }
    // The range holds only when the distance is asked for.
    EXPECT_TRUE(circle.rayHit({0, 10, 0}, 0, 95, 1, false));
}

TEST_F(CollisionCircleTest, ACircleThatJumpedAcrossASweptRayIsHitBetweenItsPlaces)
{
    CollisionCircle& circle = moved(target, 1, {400, -30, 0}, {300, 10, 0});
    float distance = 0;
    float normal = 0;
    EXPECT_FALSE(circle.rayHit({0, 0, 0}, 0, 300, 0, false, &distance));
    ASSERT_TRUE(circle.rayHit({0, 0, 0}, 0, 300, 0, true, &distance, &normal));
    EXPECT_GT(distance, 300);
    const float before = std::hypot(400.0f, 30.0f);
    const float after = std::hypot(300.0f, 10.0f);
    // Going from y = -30 to y = 10, the circle meets the ray's axis after three quarters of its
    // way. The distance is blended in the same proportion from about 401.1 to 300.2, giving about
    // 325.4, which the range of 300 does not cut off.
    EXPECT_NEAR(distance, before + (after - before) * 0.75f, 1e-3);
    EXPECT_NEAR(normal, PI, 1e-6);
}

TEST_F(CollisionCircleTest, BeamsHitCirclesReachingIntoTheirWedge)
{
    target.setPosition(100, 0, 0);
    CollisionCircle& circle = circleOf(target, 0, 5, 5);
    target.setPosition(100, 0.01f, 0);  // just clear of the axis
    EXPECT_FALSE(circle.beamHit({0, 0, 0}, 0, 0, false));
    target.setPosition(100, -0.01f, 0);
    EXPECT_TRUE(circle.beamHit({0, 0, 0}, 0, 0, false));
    EXPECT_FALSE(circle.beamHit({200, 0, 0}, 0, 1, false));  // behind the origin
    // 20 above the axis at 100 along: inside a wedge of half-angle 0.2.
    target.setPosition(100, 15, 0);
    // The angle passed is the wedge's full opening. 0.2 opens 0.1 to either side, about 10 at 100
    // along, short of the circle's lower edge at 15; 0.4 reaches about 20.3, past its centre at
    // 20.
    EXPECT_FALSE(circle.beamHit({0, 0, 0}, 0, 0.2f, false));
    EXPECT_TRUE(circle.beamHit({0, 0, 0}, 0, 0.4f, false));

    CollisionCircle& crossing = moved(mover, 1, {50, -40, 0}, {60, 40, 0});
    // The circle now stands 40 off the axis, where the wedge is only about 3 wide to a side; only
    // its path, which crosses the axis at x = 55, brings it in.
    EXPECT_FALSE(crossing.beamHit({0, 0, 0}, 0, 0.1f, false));
    EXPECT_TRUE(crossing.beamHit({0, 0, 0}, 0, 0.1f, true));
}

}  // namespace
