#include "game/effects/BezierPath.h"

#include "engine/app/Oxa.h"
#include "engine/object/Packet.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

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
    EXPECT_TRUE(path.isEmpty());
    path.addPoint({100, 0, 0}, {});
    EXPECT_NEAR(path.length, 100, 1e-3);
    float t = 0;
    path.segmentAtDistance(25, t);
    EXPECT_NEAR(t, 0.25f, 1e-6);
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
    copy.netSerializeContents(packet);
    ASSERT_FALSE(packet.isFailed());
    EXPECT_NEAR(copy.length, path.length, path.length / 1024);  // a 16-bit float
    const auto* segment = static_cast<const BezierSegment*>(copy.segments.firstChild);
    EXPECT_EQ(segment->p1, Vec3(100, 40, 0));
    EXPECT_EQ(segment->t0, Vec3(0, 50, 0));
}

TEST_F(BezierPathTest, AnOverlongPathFromTheWireIsRefused)
{
    Packet packet(Packet::FLAG_NETWORK);
    bool bLooping = false;
    float length = 10;
    int32_t count = 1000000;
    packet.doBool(bLooping);
    packet.doFloat16(length);
    packet.doInt(count);
    packet.rewindToRead();
    path.netSerializeContents(packet);
    EXPECT_TRUE(packet.isFailed());
    EXPECT_TRUE(path.isEmpty());
    EXPECT_EQ(path.length, 0);
}

}  // namespace
