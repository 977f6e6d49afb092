/*
 * Drives each kind of motion target by hand, without a running game, and checks where it puts an
 * object and when it finishes. A test sets a target up through its local calls, starts it with
 * local_start and then ticks it with chosen time steps, reading localPosition, localAngle and
 * bFinished. Most targets stand alone; the random path goes through the fixture's navigator and
 * object, since it needs the object's field. Riders of a shared path read their place from it, so
 * their tests also set up the path. Expected values are worked out by hand from the step lengths.
 */
#include "game/core/NavTargets.h"

#include "engine/app/Oxa.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameObject.h"
#include "game/core/Navigator.h"
#include "game/core/RecordingRole.h"
#include "game/core/SharedPath.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float PI = std::numbers::pi_v<float>;

class NavTargetsTest : public ::testing::Test {
protected:
    NavTargetsTest() { navigator.local_setOwner(&object); }

    // Ticks until the target finishes; the seconds it took.
    double secondsToFinish(NavTarget& target, double dt = 0.125)
    {
        // Counts from zero even if the target has already ticked, so callers add the time they
        // spent before. Steps such as 0.125 and 0.5 are exact in binary, which lets the tests
        // compare the sum with EXPECT_EQ.
        double seconds = 0;
        // The cap ends the loop for a motion that never finishes; the caller then sees about 100
        // seconds.
        while (!target.bFinished && seconds < 100)
            target.tick(seconds += dt, dt);
        return seconds;
    }
    // A straight path along x of the given length, made of one segment.
    static void straight(NavTargetBezier& target, float length)
    {
        // Zero tangents make the point slow at both ends: at parameter t it has covered 3t² - 2t³
        // of the length, not t.
        target.local_addPoint(0, 0, Unsent(0), 0, 0, Unsent(0));
        target.local_addPoint(length, 0, Unsent(0), 0, 0, Unsent(0));
    }

    // Members are built in this order and destroyed in reverse: the engine takes the clock, so the
    // clock comes first, and the navigator goes before the object it steers.
    FakeClock clock;
    Oxa engine{clock};
    RecordingRole role;
    GameObject object;
    Navigator navigator;
};

TEST_F(NavTargetsTest, ABezierTakesItsLengthOverItsSpeedOrOneOverItsRateWhateverTheEasing)
{
    // 400 units at 100 per second take 4 s, and a rate of 0.5 takes 1 / 0.5 = 2 s. After one
    // second the first case is at t = 0.25, so x = 400 × (0.1875 - 0.03125) = 62.5. Sine easing
    // first turns 0.25 into (1 - cos(pi / 4)) / 2 = 0.1464, which the cubic takes to 23.22.
    const struct {
        float speed;
        bool bRate;
        int easing;
        double seconds;
        float xAfterOneSecond;  // on a cubic with zero tangents
    } cases[] = {{100, false, CURVE_LINEAR, 4, 62.5f},
                 {0.5f, true, CURVE_LINEAR, 2, 200},
                 {100, false, CURVE_SINE_IN_OUT, 4, 23.22f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << (c.bRate ? " per second" : " units per second"));
        NavTargetBezier target;
        straight(target, 400);
        target.local_setSpeed(c.speed, c.bRate);
        target.local_setEasing(c.easing);
        target.local_start(0, 0, Unsent(0), 0, nullptr);
        target.tick(0, 1);
        EXPECT_NEAR(target.localPosition.x, c.xAfterOneSecond, 0.01);
        // The added 1 is the tick of one second above.
        EXPECT_EQ(secondsToFinish(target) + 1, c.seconds);
        EXPECT_NEAR(target.localPosition.x, 400, 1e-3);
    }
}

TEST_F(NavTargetsTest, LinesAndPathsWithoutLengthFinishAtOnce)
{
    NavTargetLine line;
    // The end equals the start at the origin, so there is no distance to cover and local_start
    // itself finishes the line.
    line.local_setEnd(50, false, 0, 0, Unsent(0));
    line.local_start(0, 0, Unsent(0), 0, nullptr);
    EXPECT_TRUE(line.bFinished);
    NavTargetBezier empty;
    empty.local_setSpeed(10, false);
    empty.local_start(0, 0, Unsent(0), 0, nullptr);
    EXPECT_TRUE(empty.bFinished);
    empty.tick(0, 0.1);  // an empty path is never evaluated
}

TEST_F(NavTargetsTest, ALissajousFigureShrinksToItsCentreOverOneOverItsEaseRate)
{
    NavTargetLissajous target;
    target.local_setFigure(100, 0.5f, 0.5f, 0);
    target.local_start(10, 20, Unsent(0), 0, nullptr);
    target.tick(0, 0.5);  // phase 0.25: u = 0, the figure's first point
    // After half a second a quarter of the size is gone: 1 - 0.5 × 0.5 = 0.75 of the amplitude of
    // 100 is left.
    EXPECT_NEAR(target.localPosition.x, 10 + 0.75f * 100, 1e-3);
    EXPECT_NEAR(target.localPosition.y, 20, 1e-3);
    EXPECT_EQ(secondsToFinish(target, 0.5) + 0.5, 2);
    EXPECT_NEAR(target.localPosition.x, 10, 1e-4);
    EXPECT_NEAR(target.localPosition.y, 20, 1e-4);
}

TEST_F(NavTargetsTest, ASpinOfTwoPiPerSecondTurnsOncePerSecond)
{
    NavTargetSpin target;
    target.local_setSpinRate(2 * PI);
    target.local_start(0, 0, Unsent(0), 0.5f, nullptr);
    // Four quarter turns add up to 2 pi, and the angle is wrapped back to the one it started with.
    for (int i = 0; i < 4; ++i)
        target.tick(0, 0.25);
    EXPECT_NEAR(target.localAngle, 0.5f, 1e-5);
    EXPECT_FALSE(target.bFinished);
}

TEST_F(NavTargetsTest, AVelocityMovesInAStraightLineFacingItsWay)
{
    NavTargetVelocity target;
    target.local_setVelocity(30, -40, Unsent(0), false);
    target.local_start(10, 20, Unsent(0), 0, nullptr);
    // The heading is already set by local_start, before the first tick.
    EXPECT_NEAR(target.localAngle, std::atan2(-40.0f, 30.0f), 1e-6);
    const struct {
        double dt;
        float x, y;
    } steps[] = {{0.5, 25, 0}, {0.5, 40, -20}, {2, 100, -100}};
    // Each step adds velocity times dt to the last position: half a second adds (15, -20), two
    // seconds add (60, -80).
    for (const auto& step : steps) {
        target.tick(0, step.dt);
        EXPECT_NEAR(target.localPosition.x, step.x, 1e-4);
        EXPECT_NEAR(target.localPosition.y, step.y, 1e-4);
    }
    EXPECT_FALSE(target.bFinished);
}

// Along a path heading right, the wobble swings the object sideways by
// cos(phase) x amplitude and turns it part of the way towards that side.
TEST_F(NavTargetsTest, AWobbleSwingsAcrossItsPath)
{
    NavTargetBezierWobble target;
    straight(target, 400);
    target.local_setWobble(100, false, 20, PI, 0, 0.5f);
    target.local_start(0, 0, Unsent(0), 0, nullptr);
    target.tick(0, 1);  // phase pi: the far side
    EXPECT_NEAR(target.localPosition.x, 62.5f, 0.01);
    EXPECT_NEAR(target.localPosition.y, -20, 1e-3);
    // The heading is kept in the range of a positive turn, so -pi / 4 reads as 2 pi - pi / 4.
    EXPECT_NEAR(target.localAngle, 2 * PI - PI / 4, 1e-4) << "half way from 0 to -pi/2, the short way";
    target.tick(0, 0.5);  // phase 3 pi / 2: back on the path
    EXPECT_NEAR(target.localPosition.y, 0, 1e-3);
}

TEST_F(NavTargetsTest, ARandomPathDrawsItsEndXBeforeYFromTheSharedGenerator)
{
    GameField field{{-400, 300, 400, -300}, {-380, 270, 380, -260}, {-512, 384, 512, -384}};
    object.field = &field;
    // A copy taken before the target draws, so that the same draws can be repeated below.
    const NetRandom before = role.netRandom;
    auto* target = new NavTargetRandomPath;
    target->local_setArea(1, true, {-1}, {1}, {1}, {-1}, 50);
    EXPECT_FALSE(target->bAbsolute);
    navigator.local_addTarget(target);
    navigator.tick(0, 0);  // starts the target in a body, as the host does

    // Drawing x and then y from the copy must give the target's own end; a change in the order or
    // number of draws breaks the match. Bounds of one unit scale to the field's third rectangle,
    // 512 by 384.
    NetRandom expected = before;
    role.bExecutesOnServer = role.bExecutesOnClient = true;
    const float x = -1 + expected.getF(2);
    const float y = -1 + expected.getF(2);
    const Vec3 end = target->path.evaluate(target->path.length, nullptr, false, false);
    EXPECT_NEAR(end.x, x * 512, 1e-3);
    EXPECT_NEAR(end.y, y * 384, 1e-3);

    // Bounds in world units are taken as they are, and stay so.
    target->local_setArea(1, true, {-300}, {200}, {300}, {-200}, 50);
    target->local_setArea(1, true, {-1}, {1}, {1}, {-1}, 50);
    EXPECT_TRUE(target->bAbsolute);
    navigator.local_clearTargets();
}

TEST_F(NavTargetsTest, GroupMembersFollowASharedPathAtOffsetsByTheirPlace)
{
    SharedPath path;
    path.local_setup(0, 0.25f, 0);
    path.local_setLooping(true);
    path.local_addPoint(0, 0, Unsent(0), 0, 0, Unsent(0));
    path.local_addPoint(400, 0, Unsent(0), 0, 0, Unsent(0));
    path.netPostReplicate();

    OxaBase group;
    GameObject* members[3];
    NavTargetPathFollowIndexed followers[3];
    Navigator navigators[3];
    for (int i = 0; i < 3; ++i) {
        members[i] = static_cast<GameObject*>(group.addChild(new GameObject));
        navigators[i].local_setOwner(members[i]);
        followers[i].local_setNavigator(&navigators[i]);
        // Each offset is the base plus the member's place in the group times the spacing: the
        // third member gets 0.05 + 2 × 0.1 = 0.25. The members must be in the group before this
        // call.
        followers[i].local_setPath(&path, 0.05f, 0.1f);
        followers[i].local_start(0, 0, Unsent(0), 0, nullptr);
    }
    EXPECT_FLOAT_EQ(followers[0].offset, 0.05f);
    EXPECT_FLOAT_EQ(followers[2].offset, 0.25f);

    // A lap takes 4 s and brings everyone back.
    followers[2].step(0, 0);
    const Vec3 start = followers[2].localPosition;
    // Only the path's own ticks move it on: 16 × 0.25 s at a rate of 0.25 is one whole lap. The
    // follower's steps of zero length just read the place.
    for (int i = 0; i < 16; ++i)
        path.tick(0, 0.25);
    followers[2].step(0, 0);
    EXPECT_NEAR(followers[2].localPosition.x, start.x, 1e-2);
}

TEST_F(NavTargetsTest, SharedPathsWrapBothWaysWhenLoopingAndClampOtherwise)
{
    SharedPath path;
    path.local_addPoint(0, 0, Unsent(0), 0, 0, Unsent(0));
    path.local_addPoint(100, 0, Unsent(0), 0, 0, Unsent(0));
    path.local_setup(1, -0.25f, PI);
    path.netPostReplicate();
    path.local_setLooping(true);
    path.tick(0, 1);
    EXPECT_FLOAT_EQ(path.t, 0.75f);
    float heading = 0;
    // 0.75 + 0.1 = 0.85 of the length gives 85. A shared path goes by distance, unlike the bezier
    // target, whose cubic would give about 94 here.
    EXPECT_NEAR(path.pointAt(0.1f, &heading).x, 85, 1e-3);
    EXPECT_NEAR(heading, PI, 1e-6);  // facing against the way

    path.local_setLooping(false);
    path.local_setup(1, 0.5f, 0);
    // 1 + 0.5 would pass the end, so t stays at 1; the offset of 0.2 below is held there too.
    path.tick(0, 1);
    EXPECT_EQ(path.t, 1);
    EXPECT_NEAR(path.pointAt(0.2f, nullptr).x, 100, 1e-3);  // followers bunch up at the end

    // Closing the path turns looping back on by itself.
    path.local_closePath();
    EXPECT_TRUE(path.bLooping);

    // A path that arrived without points holds its riders at the origin.
    SharedPath empty;
    NavTargetPathFollow rider;
    rider.local_setPath(&empty, 0.5f);
    rider.tick(0, 0.1);
    EXPECT_EQ(rider.localPosition, Vec3(0, 0, 0));
}

TEST_F(NavTargetsTest, ATraverseBetweenTwoParametersCanFaceBackwards)
{
    SharedPath path;
    // The path's own parameter rests at 1 and plays no part: the traverse keeps its own, from 0.2
    // to 0.8.
    path.local_setup(1, 0, 0);
    path.local_addPoint(0, 0, Unsent(0), 0, 0, Unsent(0));
    path.local_addPoint(100, 0, Unsent(0), 0, 0, Unsent(0));
    path.netPostReplicate();
    NavTargetPathTraverse target;
    target.local_setPath(&path, 0.2f, 0.8f, CURVE_LINEAR, 0.5f);
    target.local_setReversed(true);
    target.local_start(0, 0, Unsent(0), 0, nullptr);
    // Half of the way at a rate of 0.5 per second: 0.2 + 0.5 × 0.6 = 0.5, so x = 50. Reversing
    // turns the heading by pi but leaves the direction of travel alone.
    target.tick(0, 1);
    EXPECT_NEAR(target.localPosition.x, 50, 1e-3);
    EXPECT_NEAR(target.localAngle, PI, 1e-6);
    EXPECT_FALSE(target.bFinished);
    target.tick(0, 1);
    EXPECT_NEAR(target.localPosition.x, 80, 1e-3);
    EXPECT_TRUE(target.bFinished);
}

}  // namespace
