#include "engine/net/PlayoutCushion.h"

#include <gtest/gtest.h>

namespace {

constexpr double FRAME = 1.0 / 60;

// The cushion a client did not need is the least it held at an arrival over
// the window, less what it played beyond one a frame since, plus the frames
// it stood still.
TEST(PlayoutCushionTest, TheSpareIsTheLeastHeldAtAnArrivalWithinTheWindow)
{
    PlayoutCushion cushion;
    cushion.noteArrival(0.0, 0.10);
    cushion.noteArrival(1.0, 0.05);
    cushion.noteArrival(2.0, 0.08);
    EXPECT_DOUBLE_EQ(cushion.spare(2.0), 0.05);
    EXPECT_TRUE(cushion.catchesUp(2.0, FRAME));

    cushion.notePlayedExtra(0.04);
    EXPECT_NEAR(cushion.spare(2.0), 0.01, 1e-12);
    EXPECT_FALSE(cushion.catchesUp(2.0, FRAME)) << "less than a frame to spare";

    cushion.noteStill(FRAME);
    EXPECT_NEAR(cushion.spare(2.0), 0.01 + FRAME, 1e-12);

    EXPECT_NEAR(cushion.spare(1.0 + cushion.window + 0.5), 0.04 + FRAME, 1e-12)
        << "the arrival at 1 s has left the window";
}

// While the link loses, what the client usually holds as a message comes is
// kept at the floor: it holds back one frame in a few until it is there, and
// plays no frame more while that would take it below.
TEST(PlayoutCushionTest, TheFloorIsBuiltAFrameAtATimeAndKept)
{
    PlayoutCushion cushion;
    for (int i = 0; i < PlayoutCushion::USUAL_ARRIVALS; ++i)
        cushion.noteArrival(0.05 * i, 0.02);
    cushion.floor = 0.07;
    int heldBack = 0;
    for (int frame = 0; frame < 60; ++frame) {
        if (cushion.holdsBack(FRAME)) {
            ++heldBack;
            cushion.noteStill(FRAME);
            EXPECT_EQ(frame % PlayoutCushion::BUILD_SPACING, PlayoutCushion::BUILD_SPACING - 1) << frame;
        }
    }
    EXPECT_EQ(heldBack, 3) << "to within a frame of the floor";
    EXPECT_NEAR(cushion.usual(), 0.02 + 3 * FRAME, 1e-12);
    EXPECT_FALSE(cushion.catchesUp(1.0, FRAME)) << "it would fall below the floor";

    cushion.floor = 0;
    EXPECT_TRUE(cushion.catchesUp(1.0, FRAME)) << "the link no longer loses";
}

}  // namespace
