#include "game/effects/InterpolatedValue.h"

#include "engine/app/Oxa.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float TWO_PI = 6.2831855f;

class InterpolatedValueTest : public ::testing::Test {
protected:
    FakeClock clock;
    Oxa engine{clock};
};

TEST_F(InterpolatedValueTest, AnAngleTakesTheShortWayThroughAFullTurn)
{
    InterpolatedValue angle(CURVE_LINEAR, 2, true);
    angle.setValue(6.0f);
    angle.setTarget(0.2f, 0);
    EXPECT_FLOAT_EQ(angle.to, 0.2f + TWO_PI);
    angle.advance(0.25);
    EXPECT_GT(angle.value, 6.0f);
    angle.advance(0.25);
    EXPECT_NEAR(angle.to, 0.2f, 1e-6);
    EXPECT_EQ(angle.progress, 1);
}

TEST_F(InterpolatedValueTest, ARangeKeepsItsEndsNearTheirLastValuesUnlessReset)
{
    InterpolatedAngle range;
    range.setRange(350 * TWO_PI / 360, 10 * TWO_PI / 360, true);
    EXPECT_NEAR(std::remainder(range.evaluate(0.5f), TWO_PI), 0, 1e-5);
    range.setRange(0.1f, 20 * TWO_PI / 360, false);  // from near -10 degrees
    EXPECT_NEAR(range.from, 0.1f, 1e-6);
    range.setRange(TWO_PI + 0.2f, 0.3f, false);
    EXPECT_NEAR(range.from, 0.2f, 1e-5);
    EXPECT_NEAR(range.evaluate(2), 0.3f, 1e-6);  // clamped
}

}  // namespace
