/*
 * Steers a camera through queued timed moves and a shake, and compares where it ends up with
 * values worked out by hand. The fixture queues moves at the camera's starting depth and ticks it
 * in sixtieths of a second. Finished moves can stay in the queue, so the tests look at the
 * camera's children as well as at its position.
 */
#include "engine/media/BlendingCamera.h"

#include "engine/app/Oxa.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class BlendingCameraTest : public ::testing::Test {
protected:
    CameraMove* queue(float x, float y, double duration, int32_t curve = CURVE_SINE_IN_OUT, double delay = 0)
    {
        auto* move = new CameraMove(x, y, z);
        move->duration = duration;
        move->curve = curve;
        move->delay = delay;
        camera.queueMove(move);
        return move;
    }

    // Runs the camera for the seconds in steps of a sixtieth.
    void run(double seconds)
    {
        // Rounding keeps a product that lands just under a whole number from losing a tick.
        for (int i = 0; i < int(std::lround(seconds * 60)); ++i)
            camera.postTick(0, 1.0 / 60);
    }

    FakeClock clock;
    Oxa engine{clock};
    BlendingCamera camera;
    // Members initialise in order, so this must follow the camera it reads.
    const float z = camera.position.z;
};

TEST_F(BlendingCameraTest, AMoveEasesInAndOutToItsPointAndStaysThere)
{
    queue(120, 0, 1);
    run(0.1);
    const float early = camera.position.x;
    run(0.4);
    EXPECT_NEAR(camera.position.x, 60, 1e-3);
    run(0.4);
    const float late = 120 - camera.position.x;
    // 0.1 seconds after the start and 0.1 before the end, a symmetric curve is equally far from
    // either end. A linear move would have covered 12 by then.
    EXPECT_NEAR(early, late, 1e-3);
    EXPECT_LT(early, 120.0f / 10) << "slower than linear at the start";
    run(1);
    EXPECT_EQ(camera.position, Vec3(120, 0, z));
    EXPECT_EQ(camera.target.x, 120);
    EXPECT_NE(camera.firstChild, nullptr) << "the last move stays queued";
}

TEST_F(BlendingCameraTest, QueuedMovesBlendWithoutJumpsAndAFinishedOneDropsThoseBefore)
{
    CameraMove* first = queue(100, 0, 1, CURVE_LINEAR);
    queue(100, 100, 2, CURVE_LINEAR);
    Vec3 last = camera.position;
    // The second move lasts 120 ticks, so this stops one short. The faster first move covers about
    // 1.7 a tick, well under the limit of 3.
    for (int i = 0; i < 119; ++i) {
        run(1.0 / 60);
        EXPECT_LT((camera.position - last).length(), 3.0f) << i;
        last = camera.position;
    }
    EXPECT_EQ(camera.firstChild, first) << "the second has not finished yet";
    run(2.0 / 60);
    EXPECT_EQ(camera.countChildren(), 1);
    EXPECT_NE(camera.firstChild, first);
    EXPECT_EQ(camera.position, Vec3(100, 100, z));
}

TEST_F(BlendingCameraTest, ADelayedMoveWaitsThenStartsFromWhereTheCameraIs)
{
    queue(100, 0, 1, CURVE_LINEAR);
    queue(100, 200, 1, CURVE_LINEAR, 2);
    run(2);
    EXPECT_NEAR(camera.position.x, 100, 1e-3);
    EXPECT_NEAR(camera.position.y, 0, 1e-3);
    run(0.5);
    // Half a second at 200 a second gives 100. One waiting tick costs about 3.3, hence the
    // tolerance of 4.
    EXPECT_NEAR(camera.position.y, 100, 4) << "the tick the delay runs out still waits";
}

TEST_F(BlendingCameraTest, SetPositionCancelsTheMovesAndJumps)
{
    queue(100, 0, 1);
    run(0.5);
    camera.setPosition(-50, 30, z);
    EXPECT_EQ(camera.firstChild, nullptr);
    run(0.5);
    EXPECT_EQ(camera.position, Vec3(-50, 30, z));
    EXPECT_EQ(camera.target.y, 30);
}

TEST_F(BlendingCameraTest, AShakeRollsAndDiesAway)
{
    camera.shake(0.5, 0.1);
    // A tick of no time shows the full roll, 0.5 * 0.1. Later the seconds left replace the 0.5,
    // and a cosine swings the sign.
    camera.postTick(0, 0);
    EXPECT_NEAR(camera.roll, 0.05f, 1e-6);
    run(0.25);
    EXPECT_NEAR(camera.roll, std::cos(32 * 0.25) * 0.25 * 0.1, 1e-4);
    run(0.5);
    EXPECT_NEAR(camera.roll, 0, 1e-6);
}

}  // namespace
