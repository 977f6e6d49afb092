#include "game/effects/InterpolatedValue.h"

#include "engine/app/Oxa.h"
#include "engine/object/Packet.h"
#include "engine/object/Property.h"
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

// Ends so far out that a turn is below a float's step (as a peer may send
// them) still come to lie within half a turn of the last ones, and from
// there the range goes back to angles of play.
TEST_F(InterpolatedValueTest, ARangeFarOutOfTurnComesNearItsLastEnds)
{
    InterpolatedAngle range;
    range.setRange(0.1f, 0.2f, true);
    range.setRange(1e30f, -1e30f, false);
    EXPECT_LE(std::fabs(range.from - 0.1f), TWO_PI / 2);
    EXPECT_LE(std::fabs(range.to - 0.2f), TWO_PI / 2);
    range.setRange(3e8f, 1e30f, true);
    range.setRange(0.1f, 0.2f, false);
    EXPECT_TRUE(std::isfinite(range.evaluate(0.5f)));
}

// Every curve from a = 10 to b = 20 at its ends and its midpoint.
TEST_F(InterpolatedValueTest, EachCurveMeetsItsEndsAndMidpoint)
{
    const struct {
        int curve;
        float atStart, atMiddle, atEnd;
    } cases[] = {
        {0, 10, 10, 10},
        {1, 10, 15, 20},
        {2, 10, 12.5f, 20},
        {3, 10, 17.5f, 20},
        {4, 10, 10 + 10 * std::sin(0.7853982f), 20},
        {5, 10, 20 - 10 * std::cos(0.7853982f), 20},
        {6, 10, 15, 20},
        {7, 10, 20, 10},
        {8, 10, 20, 10},
        {9, 10, 20, 10},
        // The wobble is zero at the ends and at the midpoint.
        {10, 10, 15, 20}, {11, 10, 15, 20}, {12, 10, 15, 20}, {13, 10, 15, 20},
        {14, 10, 15, 20}, {15, 10, 15, 20}, {16, 10, 15, 20}, {17, 10, 15, 20},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(InterpolatedValue::interpolate(c.curve, 10, 20, 0), c.atStart, 1e-5) << c.curve;
        EXPECT_NEAR(InterpolatedValue::interpolate(c.curve, 10, 20, 0.5f), c.atMiddle, 1e-5) << c.curve;
        EXPECT_NEAR(InterpolatedValue::interpolate(c.curve, 10, 20, 1), c.atEnd, 1e-5) << c.curve;
    }
    EXPECT_EQ(InterpolatedValue::interpolate(9, 10, 20, 0.5f), 20) << "exactly";
    // A quarter of the way the wobbles overshoot (10 to 13) or lag (14 to 17).
    for (int curve = 10; curve <= 17; ++curve) {
        const float quarter = InterpolatedValue::interpolate(curve, 10, 20, 0.25f);
        EXPECT_EQ(quarter > 12.5f, curve <= 13) << curve;
    }
}

TEST_F(InterpolatedValueTest, AZeroRateKeepsTheRateAndNoRateNeverMoves)
{
    InterpolatedValue value(CURVE_LINEAR, 2);
    value.setTarget(10, 0);
    EXPECT_EQ(value.rate, 2);
    value.advance(0.25);
    EXPECT_FLOAT_EQ(value.value, 5);
    InterpolatedValue still(CURVE_LINEAR, 0);
    still.setTarget(10, 0);
    still.advance(100);
    EXPECT_EQ(still.value, 0);
}

TEST_F(InterpolatedValueTest, AClampedVectorHoldsItsTargetWhileItsProgressRunsOn)
{
    InterpolatedVector vector(CURVE_LINEAR, 2);
    vector.setTarget(10, 20, 30);
    vector.advance(0.25);
    EXPECT_EQ(vector.current, Vec3(5, 10, 15));
    vector.advance(1);
    EXPECT_EQ(vector.current, Vec3(10, 20, 30));
    EXPECT_FLOAT_EQ(vector.progress, 2.5f);

    InterpolatedValue value(CURVE_LINEAR, 2);
    value.setTarget(10, 0);
    value.advance(1);
    EXPECT_EQ(value.progress, 1);

    vector.bClamp = false;
    vector.advance(0);
    EXPECT_EQ(vector.current, Vec3(25, 50, 75));
}

TEST_F(InterpolatedValueTest, AVectorFromThePeerLiesInTheScreenPlane)
{
    InterpolatedVector sent(CURVE_LINEAR, 2);
    sent.from = {1, 2, 3};
    sent.to = {4, 5, 6};
    sent.progress = 0.5f;
    Packet packet(Packet::FLAG_NETWORK);
    sent.netSerializeContents(packet);
    packet.rewindToRead();
    InterpolatedVector received(CURVE_LINEAR, 2);
    received.from.z = received.to.z = 9;
    received.netSerializeContents(packet);
    ASSERT_FALSE(packet.isFailed());
    EXPECT_EQ(received.from, Vec3(1, 2, 0));
    EXPECT_EQ(received.to, Vec3(4, 5, 0));
    EXPECT_EQ(received.progress, 0.5f);
}

// A peer that joins takes a value halfway through its move from the host's
// full state, and its owner may start the next move before the value next
// advances: the copy must start that move where the host's does.
TEST_F(InterpolatedValueTest, ACopyFromAFullStateStartsTheNextMoveWhereTheSenderDoes)
{
    InterpolatedValue sent(CURVE_SINE_IN_OUT, 1.0f);
    sent.setValue(-1.5f);
    sent.setTarget(0.7f, 0);
    sent.advance(0.3);
    Packet packet(Packet::FLAG_NETWORK);
    packet.bWholeValues = true;
    sent.netSerializeContents(packet);
    packet.rewindToRead();
    InterpolatedValue received(CURVE_SINE_IN_OUT, 1.0f);
    received.netSerializeContents(packet);
    ASSERT_FALSE(packet.isFailed());
    EXPECT_EQ(received.value, sent.value);
    sent.setTarget(2.0f, 0);
    received.setTarget(2.0f, 0);
    EXPECT_EQ(received.from, sent.from);
}

TEST_F(InterpolatedValueTest, ACurveFromAPeerOutsideTheTableFailsThePacket)
{
    for (int32_t curve : {-1, 18, 1000}) {
        Packet packet(Packet::FLAG_NETWORK);
        packet.doInt(curve);
        packet.rewindToRead();
        int32_t received = 5;
        doCurve(packet, received);
        EXPECT_TRUE(packet.isFailed()) << curve;
        EXPECT_TRUE(isValidCurve(received)) << curve;
    }
}

using InterpolatedValueDeathTest = InterpolatedValueTest;

TEST_F(InterpolatedValueDeathTest, AnUnknownCurveAndAPropertyListAreFatal)
{
    EXPECT_EXIT(InterpolatedValue::interpolate(18, 0, 1, 0.5f), testing::ExitedWithCode(255),
                "Unknown InterpolatedValue type \\(18\\)");
    EXPECT_EXIT(
        {
            InterpolatedVector vector;
            delete vector.getProperties();
        },
        testing::ExitedWithCode(255), "Unimplemented\\.");
}

}  // namespace
