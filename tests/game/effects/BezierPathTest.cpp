/*
 * Pins down how a path of cubic segments is measured, evaluated, sent and drawn. Adding points
 * builds the segments, and neighbouring segments share the tangent of the point between them. A
 * lookup goes from a distance to a segment and its parameter t, then to a position and optionally
 * a heading. The wire tests write a Packet, rewind it and read it into a path.
 */
#include "game/effects/BezierPath.h"

#include "engine/app/Oxa.h"
#include "engine/object/Packet.h"
#include "game/effects/EffectFixture.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

namespace {

class BezierPathTest : public ::testing::Test {
protected:
    FakeClock clock;
    Oxa engine{clock};
    BezierPath path;
};

TEST_F(BezierPathTest, DistanceMapsLinearlyOntoTheParameterNotOntoTheArc)
{
    path.addPoint({0, 0, 0}, {});
    // A first point alone makes no segment, so the path still counts as empty.
    EXPECT_TRUE(path.isEmpty());
    path.addPoint({100, 0, 0}, {});
    EXPECT_NEAR(path.length, 100, 1e-3);
    float t = 0;
    path.segmentAtDistance(25, t);
    EXPECT_NEAR(t, 0.25f, 1e-6);
    // With zero tangents x is 100 * (3t^2 - 2t^3), which at t = 0.25 is 18.75 - 3.125 = 15.625;
    // evaluateLinear follows the distance itself and gives 25.
    EXPECT_NEAR(path.evaluate(25, nullptr, false, false).x, 15.625f, 1e-3);
    EXPECT_NEAR(path.evaluateLinear(25, nullptr).x, 25, 1e-3);
}

TEST_F(BezierPathTest, EndsClampOrContinueStraightAndLoopsWrap)
{
    path.addPoint({0, 0, 0}, {10, 0, 0});
    path.addPoint({100, 0, 0}, {10, 0, 0});
    float heading = 1;
    EXPECT_EQ(path.evaluate(-20, nullptr, false, false), Vec3(0, 0, 0));
    EXPECT_EQ(path.evaluate(500, &heading, false, false), Vec3(100, 0, 0));
    // The third argument continues the path past its end and the fourth before its start, along
    // the tangent there; without them the point clamps.
    EXPECT_NEAR(path.evaluate(-20, nullptr, false, true).x, -20, 1e-3);
    EXPECT_NEAR(path.evaluate(150, &heading, true, false).x, 150, 1e-3);
    EXPECT_EQ(heading, 0);

    path.close();
    ASSERT_TRUE(path.bLooping);
    const Vec3 near = path.evaluate(10, nullptr, false, false);
    const Vec3 wrapped = path.evaluate(path.length + 10, nullptr, false, false);
    EXPECT_NEAR(wrapped.x, near.x, 1e-3);
    EXPECT_NEAR(wrapped.y, near.y, 1e-3);
}

TEST_F(BezierPathTest, APathFromTheWireLiesFlatAndKeepsTheLengthSent)
{
    path.addPoint({0, 0, 5}, {0, 50, 5});
    path.addPoint({100, 40, 5}, {50, 0, 5});
    Packet packet(Packet::FLAG_NETWORK);
    path.netSerializeContents(packet);
    packet.rewindToRead();
    BezierPath copy;
    // The z of 5 is dropped from points and tangents alike. The length comes from the packet,
    // where the 10-bit mantissa of a 16-bit float keeps it within one part in 1024.
    copy.netSerializeContents(packet);
    ASSERT_FALSE(packet.isFailed());
    EXPECT_NEAR(copy.length, path.length, path.length / 1024);  // a 16-bit float
    const auto* segment = static_cast<const BezierSegment*>(copy.segments.firstChild);
    EXPECT_EQ(segment->p1, Vec3(100, 40, 0));
    EXPECT_EQ(segment->t0, Vec3(0, 50, 0));
}

// The arch from (0, 0) up through the control points (0, 100) and
// (100, 100) down to (100, 0).
TEST_F(BezierPathTest, AnArchMeetsItsPointsLengthAndHeadingsComputedByHand)
{
    const auto bernstein = [](float t) {
        const float s = 1 - t;
        return Vec3(3 * s * t * t * 100 + t * t * t * 100, 3 * s * s * t * 100 + 3 * s * t * t * 100, 0);
    };
    float chords = 0;
    // The path's length is expected to be the sum of seven chords between evenly spaced t values,
    // which falls slightly short of the true arc of 200.
    for (int i = 1; i <= 7; ++i)
        chords += (bernstein(float(i) / 7) - bernstein(float(i - 1) / 7)).length();

    path.addPoint({0, 0, 0}, {0, 100, 0});
    path.addPoint({100, 0, 0}, {0, -100, 0});
    EXPECT_NEAR(path.length, chords, 1e-3);
    float heading = 0;
    // By symmetry half the length is t = 0.5, where y is twice 3 * 0.125 * 100, or 75.
    const Vec3 top = path.evaluate(path.length / 2, &heading, false, false);
    EXPECT_NEAR(top.x, 50, 1e-3);
    EXPECT_NEAR(top.y, 75, 1e-3);
    EXPECT_NEAR(std::remainder(heading, 2 * std::numbers::pi_v<float>), 0, 0.02)
        << "the sampled headings look 1/128 ahead";
    path.evaluate(0, &heading, false, false);
    EXPECT_NEAR(heading, std::numbers::pi_v<float> / 2, 0.02);
    path.evaluate(path.length, &heading, false, false);
    EXPECT_FLOAT_EQ(heading, -std::numbers::pi_v<float> / 2) << "from the end tangent";

    // A second segment back down to the start: the lengths add up.
    path.addPoint({0, 0, 0}, {0, 100, 0});
    EXPECT_NEAR(path.length, 2 * chords, 1e-3);
    // The second segment leaves with the shared tangent (0, -100), so it mirrors the arch below
    // the axis, and its middle lies at one and a half segment lengths.
    const Vec3 bottom = path.evaluate(chords * 1.5f, nullptr, false, false);
    EXPECT_NEAR(bottom.x, 50, 1e-3);
    EXPECT_NEAR(bottom.y, -75, 1e-3);
}

TEST_F(BezierPathTest, APathReadTwiceIntoOneObjectHoldsOneCopy)
{
    path.addPoint({0, 0, 0}, {10, 0, 0});
    path.addPoint({100, 0, 0}, {10, 0, 0});
    path.addPoint({100, 100, 0}, {0, 10, 0});
    BezierPath copy;
    for (int i = 0; i < 2; ++i) {
        Packet packet(Packet::FLAG_NETWORK);
        path.netSerializeContents(packet);
        packet.rewindToRead();
        copy.netSerializeContents(packet);
        ASSERT_FALSE(packet.isFailed());
    }
    // A read must replace the old segments: appending would leave four after the second pass.
    EXPECT_EQ(copy.segments.countChildren(), 2);
    EXPECT_NEAR(copy.length, path.length, path.length / 1024);
    EXPECT_EQ(static_cast<const BezierSegment*>(copy.segments.lastChild)->p1, Vec3(100, 100, 0));
}

TEST_F(BezierPathTest, AnOverlongPathFromTheWireIsRefused)
{
    Packet packet(Packet::FLAG_NETWORK);
    bool bLooping = false;
    float length = 10;
    int32_t count = 1000000;
    // The order is the one netSerializeContents reads: loop flag, length, count. No points follow.
    // The count of a million is refused, and the length of 10 must not remain in the path.
    packet.doBool(bLooping);
    packet.doFloat16(length);
    packet.doInt(count);
    packet.rewindToRead();
    path.netSerializeContents(packet);
    EXPECT_TRUE(packet.isFailed());
    EXPECT_TRUE(path.isEmpty());
    EXPECT_EQ(path.length, 0);
}

using BezierPathDrawingTest = EffectFixture;

TEST_F(BezierPathDrawingTest, TheDeveloperViewDrawsTheCurveTheTangentsAndTheMarkers)
{
    BezierPath path;
    path.addPoint({0, 0, 0}, {0, 100, 0});
    path.addPoint({100, 0, 0}, {0, -100, 0});
    const auto draws = drawsOf(path);
    // A colour that was not drawn yields 0 from the map, so a missing part fails its count.
    // Thirty-two points make 31 lines with two ends each, 62 in all.
    std::map<uint32_t, int> lineEnds;
    for (const auto& draw : draws) {
        EXPECT_EQ(draw.primitive, Primitive::LineList);
        for (const RenderVertex& vertex : draw.vertices)
            ++lineEnds[vertex.color];
    }
    EXPECT_EQ(lineEnds[0xFFFF0000], 2 * 31) << "the curve through 32 points";
    EXPECT_EQ(lineEnds[0xFF004000], 2) << "each tangent starts dark";
    EXPECT_EQ(lineEnds[0xFF00FF00], 2);
    EXPECT_EQ(lineEnds[0xFF004040], 2) << "the segment's marker and the path's";
}

}  // namespace
