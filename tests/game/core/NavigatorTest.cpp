/*
 * Drives a Navigator directly, without a running game. The fixture queues targets, advances time
 * in quarter-second ticks and then reads the position, heading and output angle, or which target
 * is active or anchor. Time only grows within a test, so cases that share one navigator clear its
 * targets before they queue new ones.
 */
#include "game/core/Navigator.h"

#include "engine/app/Oxa.h"
#include "game/core/GameObject.h"
#include "game/core/NavTargets.h"
#include "game/core/RecordingRole.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// A navigator on the host, moving one object, ticked at a fixed step.
class NavigatorTest : public ::testing::Test {
protected:
    NavigatorTest() { navigator.local_setOwner(&object); }
    // Runs before the members are destroyed, so the targets go while the object, role and engine
    // still exist.
    ~NavigatorTest() override { navigator.local_clearTargets(); }

    template <class Target>
    Target* queue(Target* target)
    {
        navigator.local_addTarget(target);
        return target;
    }
    // The angle is in radians. A lifetime of 0 ends the point in its first tick; the default of -1
    // keeps it active for as long as these tests run.
    NavTargetPoint* point(float x, float y, float angle, double lifetime = -1)
    {
        auto* target = new NavTargetPoint;
        target->local_setPosition(x, y, Unsent(0), angle);
        target->local_setLifetime(lifetime);
        return target;
    }
    void run(double seconds, double dt = 0.25)
    {
        // The small margin stops rounding from adding a tick: ten steps of 0.1 sum to just under
        // 1, which would otherwise start an eleventh.
        for (double t = 0; t < seconds - 1e-9; t += dt)
            navigator.tick(time += dt, dt);
    }

    // The engine holds on to this clock by reference, so the clock has to be declared first.
    FakeClock clock;
    Oxa engine{clock};
    RecordingRole role;
    GameObject object;
    Navigator navigator;
    double time = 0;
};

// Each step lasts 0.5 s, two ticks, so it gives two letters. Steps count from 1: a value of 1
// repeats both, 2 repeats only B, and 0 plays the queue once and then leaves no active target.
TEST_F(NavigatorTest, TheQueueRepeatsFromTheStepThatLoopFromNames)
{
    const struct {
        int loopFrom;
        const char* steps;
    } cases[] = {{0, "AABB----"}, {1, "AABBAABB"}, {2, "AABBBBBB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loopFrom);
        navigator.local_clearTargets();
        navigator.local_setLoopFrom(c.loopFrom);
        queue(point(1, 0, 0, 0.5));
        queue(point(2, 0, 0, 0.5));
        std::string steps;
        for (int i = 0; i < 8; ++i) {
            run(0.25);
            const NavTarget* active = navigator.activeTarget();
            steps += !active ? '-' : active->localPosition.x == 1 ? 'A' : 'B';
        }
        EXPECT_EQ(steps, c.steps);
        // Played once, the object rests at the last step's place.
        if (c.loopFrom == 0) {
            EXPECT_EQ(navigator.position, Vec3(2, 0, 0));
        }
    }
}

TEST_F(NavigatorTest, ALineRunsFromTheAnchorAtItsSpeedAndRestsAtItsEnd)
{
    queue(point(0, 0, 0, 0));
    auto* line = new NavTargetLine;
    // At speed 50 a tick covers 50 * 0.25 = 12.5 units, so the 100 units take eight ticks.
    line->local_setEnd(50, false, 100, 0, Unsent(0));
    queue(line);
    run(0.25);  // the point finishes at once
    const float expected[] = {12.5f, 25, 37.5f, 50, 62.5f, 75, 87.5f, 100};
    for (const float x : expected) {
        run(0.25);
        EXPECT_NEAR(navigator.position.x, x, 1e-3);
    }
    EXPECT_TRUE(line->bFinished);
    EXPECT_EQ(navigator.heading, 0);
    run(1);
    EXPECT_EQ(navigator.anchorTarget(), line);
    EXPECT_NEAR(navigator.position.x, 100, 1e-3);
}

// From 350 to 10 degrees the short way is 20 degrees through 0, so halfway is 0 and not 180. The
// fade's 2 acts as a rate: 0.25 s * 2 gives alpha 0.5.
TEST_F(NavigatorTest, AFadingStepBlendsFromTheAnchorTheShortWayRound)
{
    queue(point(0, 0, 350 * PI / 180, 0));
    auto* next = point(100, 0, 10 * PI / 180);
    next->local_setFade(CURVE_LINEAR, 2);
    queue(next);
    run(0.25);
    run(0.25);  // alpha 0.5
    EXPECT_NEAR(navigator.position.x, 50, 1e-3);
    // The remainder accepts a full turn as well as 0, since both are the same direction.
    EXPECT_NEAR(std::remainder(navigator.heading, 2 * PI), 0, 1e-4);
    run(0.25);
    EXPECT_NEAR(navigator.position.x, 100, 1e-3);
    EXPECT_NEAR(navigator.heading, 10 * PI / 180, 1e-4);
}

// The rows of mode 1 fit -cos(heading) / 2, mode 4 gives an eighth of that at heading 0, mode 0
// gives 0, and modes 5 and 6 pass the heading through.
TEST_F(NavigatorTest, AngleModesBankAgainstTheHorizontalMotionOrFaceIt)
{
    const struct {
        int mode;
        float heading;
        float output;
    } cases[] = {{1, 0, -0.5f}, {1, PI, 0.5f}, {1, PI / 2, 0}, {4, 0, -0.0625f},
                 {0, 1, 0},     {5, 1, 1},     {6, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " heading " << c.heading);
        navigator.local_clearTargets();
        navigator.local_setAngleMode(c.mode);
        queue(point(0, 0, c.heading));
        run(0.25);
        EXPECT_NEAR(navigator.outputAngle, c.output, 1e-6);
    }
    // An unknown mode leaves the angle as it was.
    navigator.local_setAngleMode(9);
    // The queued point still has heading 2, so 7 remains only if the tick writes nothing.
    navigator.outputAngle = 7;
    run(0.25);
    EXPECT_EQ(navigator.outputAngle, 7);
}

TEST_F(NavigatorTest, AJumpDropsTheQueueAndStandsTheObjectAtThePoint)
{
    queue(point(5, 5, 0));
    queue(point(6, 6, 0));
    run(0.25);
    navigator.local_jumpTo(-40, 30, Unsent(0), 1, nullptr);
    // The queue is already empty before the next tick; the new place is read after it.
    EXPECT_EQ(navigator.firstChild, nullptr);
    run(0.25);
    EXPECT_EQ(navigator.position, Vec3(-40, 30, 0));
    EXPECT_EQ(navigator.heading, 1);
    EXPECT_TRUE(navigator.anchorTarget()->isValidUID());
}

TEST_F(NavigatorTest, AnEmptyNavigatorKeepsItsLastPlace)
{
    navigator.position = {3, 4, 0};
    navigator.heading = 0.5f;
    run(1);
    EXPECT_EQ(navigator.position, Vec3(3, 4, 0));
    EXPECT_EQ(navigator.heading, 0.5f);
}

TEST_F(NavigatorTest, TargetsAttachedToAMovingObjectFollowItAndStayWhereItDied)
{
    auto* formation = new GameObject;
    formation->setPosition(100, 0, 0);
    // The point is an offset from the attached object: 100 + 10 gives 110, and after the move 210.
    auto* target = point(10, 0, 0);
    target->local_setAttachObject(formation);
    queue(target);
    run(0.25);
    EXPECT_EQ(navigator.position, Vec3(110, 0, 0));
    formation->setPosition(200, 50, 0);
    run(0.25);
    EXPECT_EQ(navigator.position, Vec3(210, 50, 0));
    // The target outlives the object it was attached to and must keep the last place without
    // reading it again.
    delete formation;
    run(0.25);
    EXPECT_EQ(navigator.position, Vec3(210, 50, 0));
}

}  // namespace
