#include "game/core/NavTargets.h"

#include "engine/media/DrawingFixture.h"
#include "engine/media/RecordingRenderDevice.h"
#include "game/core/GameObject.h"
#include "game/core/Navigator.h"
#include "game/core/RecordingRole.h"
#include "game/core/SharedPath.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Draw = RecordingRenderDevice::Draw;

constexpr uint32_t GREY = 0xFF808080;
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t SEGMENT_RED = 0xFFFF0000;
// The batch draws a strip of 32 points as 31 lines of two vertices.
constexpr size_t STRIP_32 = 2 * 31;

class NavTargetDebugViewTest : public DrawingFixture {
protected:
    std::vector<Draw> drawn(OxaBase& target)
    {
        recorder->draws.clear();
        target.render();
        VertexBatch::instance().flush(graphics->device());
        return recorder->draws;
    }

    static void addStraight(NavTargetBezier& target)
    {
        target.local_addPoint(0, 0, Unsent(0), 0, 0, Unsent(0));
        target.local_addPoint(400, 0, Unsent(0), 0, 0, Unsent(0));
    }

    RecordingRole role;
};

// The path of a motion as a strip of 32 points from grey to white, in the
// space of what it is attached to; chords with the curve's headings show the
// curve's own view first. A line is one line from its start to its end; the
// shared-path riders draw the path they ride.
TEST_F(NavTargetDebugViewTest, EachMotionDrawsItsPathInItsAttachSpace)
{
    const Matrix frame = Matrix::translation(100, 50, 0);
    NavTargetBezier bezier;
    addStraight(bezier);
    bezier.bHasFrame = true;
    bezier.frameMatrix = frame;
    std::vector<Draw> draws = drawn(bezier);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].primitive, Primitive::LineList);
    ASSERT_EQ(draws[0].vertices.size(), STRIP_32);
    EXPECT_EQ(draws[0].vertices.front().color, GREY);
    EXPECT_EQ(draws[0].vertices.back().color, WHITE);
    EXPECT_FLOAT_EQ(draws[0].vertices.back().x, 400 + 100) << "the path's end, in the attach space";
    EXPECT_FLOAT_EQ(draws[0].vertices.back().y, 50);

    bezier.local_setPathStyle(BezierPath::STYLE_CHORDS_BEZIER_HEADINGS);
    bezier.netPostReplicate();
    draws = drawn(bezier);
    ASSERT_GT(draws.size(), 1u);
    EXPECT_EQ(draws.front().vertices.front().color, SEGMENT_RED) << "the curve's own view first";
    EXPECT_EQ(draws.back().vertices.size(), STRIP_32);

    NavTargetLine line;
    line.start = {10, 20, 0};
    line.end = {30, 40, 0};
    draws = drawn(line);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].primitive, Primitive::LineList);
    ASSERT_EQ(draws[0].vertices.size(), 2u);
    EXPECT_EQ(draws[0].vertices[0].color, GREY);
    EXPECT_FLOAT_EQ(draws[0].vertices[1].y, 40);

    SharedPath shared;
    shared.local_addPoint(0, 0, Unsent(0), 0, 0, Unsent(0));
    shared.local_addPoint(0, 300, Unsent(0), 0, 0, Unsent(0));
    NavTargetPathFollow follow;
    EXPECT_TRUE(drawn(follow).empty()) << "no path yet";
    follow.path.set(&shared);
    draws = drawn(follow);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertices.size(), STRIP_32);
    EXPECT_FLOAT_EQ(draws[0].vertices.back().y, 300);
}

// A shared path draws itself only with the statistics bit of the debug
// level: 128 grey points along the path, as 127 lines.
TEST_F(NavTargetDebugViewTest, ASharedPathDrawsItselfOnlyWithTheDebugBit)
{
    SharedPath shared;
    shared.local_addPoint(0, 0, Unsent(0), 0, 0, Unsent(0));
    shared.local_addPoint(200, 0, Unsent(0), 0, 0, Unsent(0));
    oxa.debugLevel = 0;
    EXPECT_TRUE(drawn(shared).empty());
    oxa.debugLevel = 0x100;
    const std::vector<Draw> draws = drawn(shared);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0].primitive, Primitive::LineList);
    EXPECT_EQ(draws[0].vertices.size(), 2u * 127u);
    EXPECT_EQ(draws[0].vertices.back().color, GREY);
    oxa.debugLevel = 0;
}

}  // namespace
