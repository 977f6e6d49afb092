/*
 * Checks interpolation, its inverse and remapping between ranges, with and without clamping,
 * including reversed and empty ranges.
 */
#include "engine/base/Lerp.h"

#include <gtest/gtest.h>

namespace {

TEST(Lerp, ClampsWhereAskedAndTreatsAnEmptyRangeAsItsStart)
{
    EXPECT_FLOAT_EQ(lerpClamped(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(lerpClamped(0, 10, -1), 0);
    EXPECT_FLOAT_EQ(lerpClamped(10, 0, 0.25f), 7.5f);

    EXPECT_FLOAT_EQ(inverseLerp(2, 2, 7), 0);
    EXPECT_FLOAT_EQ(inverseLerpClamped(2, 2, 7), 0);
    EXPECT_FLOAT_EQ(inverseLerp(10, 0, 2.5f), 0.75f);
    EXPECT_FLOAT_EQ(inverseLerp(0, 4, 6), 1.5f);
    EXPECT_FLOAT_EQ(inverseLerpClamped(0, 4, 6), 1);
    EXPECT_FLOAT_EQ(inverseLerpClamped(0, 4, -6), 0);

    EXPECT_FLOAT_EQ(remap(0, 10, 0, 1, 2), 20);
    EXPECT_FLOAT_EQ(remapClamped(0, 10, 0, 1, 2), 10);
    // The output range comes first, then the input range. From 4 down to 0, the value 1 is 0.75 of
    // the way, so 100 to 200 gives 175.
    EXPECT_FLOAT_EQ(remap(100, 200, 4, 0, 1), 175);
    EXPECT_FLOAT_EQ(remapClamped(100, 200, 4, 0, 9), 100);
    EXPECT_FLOAT_EQ(remap(3, 9, 5, 5, 8), 3) << "an empty input range gives the output's start";
}

}  // namespace
