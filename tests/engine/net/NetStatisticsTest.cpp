#include "engine/media/DrawingFixture.h"
#include "engine/media/FontQuad.h"
#include "engine/media/RecordingRenderDevice.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetRole.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct Point {
    float x;
    float y;
    bool operator==(const Point&) const = default;
};

void PrintTo(const Point& point, std::ostream* out)
{
    *out << "(" << point.x << ", " << point.y << ")";
}

// A connection's traffic drawn over the recording device with a font that
// has no glyphs: only the graphs' lines reach the device.
class StatisticsDrawingTest : public DrawingFixture {
protected:
    StatisticsDrawingTest() { font.bCacheable = false; }

    // The ends of every line drawn in the graphs' colour since the last call.
    std::vector<Point> linePoints()
    {
        flush();
        std::vector<Point> points;
        for (const RecordingRenderDevice::Draw& draw : recorder->draws) {
            if (draw.primitive != Primitive::LineList || draw.factor != 0xFFFFFF00)
                continue;
            for (const RenderVertex& vertex : draw.vertices)
                points.push_back({vertex.x, vertex.y});
        }
        recorder->draws.clear();
        return points;
    }

    // Closes the current second with that many bytes received in it.
    void second(int bytesIn)
    {
        connection.getCurrentStats().bytesIn = bytesIn;
        clock.advance(1.01);
    }

    FontQuad font;
    NetConnection connection{NetAddress(LOCALHOST_IP, 0)};
};

TEST_F(StatisticsDrawingTest, AGraphScalesTheWindowIntoItsRectangle)
{
    const float rectangle[4] = {0, 100, 98, 0};
    connection.drawGraph(font, &NetStatsRecord::bytesIn, rectangle, u"bytes in");
    EXPECT_TRUE(linePoints().empty()) << "one second is no graph yet";

    second(40);
    second(80);
    connection.getCurrentStats().bytesIn = 20;
    connection.drawGraph(font, &NetStatsRecord::bytesIn, rectangle, u"bytes in");
    const std::vector<Point> points = linePoints();
    for (const Point corner : {Point{0, 100}, Point{98, 100}, Point{98, 0}, Point{0, 0}})
        EXPECT_THAT(points, ::testing::Contains(corner));
    // The largest, 80, a fifth below the top; the oldest second at the left.
    for (const Point point : {Point{0, 40}, Point{49, 80}, Point{98, 20}})
        EXPECT_THAT(points, ::testing::Contains(point));
}

TEST_F(StatisticsDrawingTest, TheOverlayDrawsThreeGraphsBelowItsTextWhenAskedFor)
{
    NetRole role(NetHost::GAME_LAN, true, u"Kestrov", 4.22, u"Host", NetRole::NETWORK_TICK_PERIOD);
    role.connection = &connection;
    second(100);
    role.drawStatistics(-390, 200, 0, font);
    EXPECT_TRUE(linePoints().empty()) << "debug bit 0x200 is clear";

    oxa.debugLevel = NetRole::DEBUG_NET_STATISTICS;
    role.drawStatistics(-390, 200, 0, font);
    const std::vector<Point> points = linePoints();
    const float top = role.layoutStatistics(-390, 200).back().y - 30;
    for (const float left : {-390.0f, -290.0f, -190.0f}) {
        EXPECT_THAT(points, ::testing::Contains(Point{left, top}));
        EXPECT_THAT(points, ::testing::Contains(Point{left + 98, top - 60}));
    }
    THEROLE = nullptr;
}

}  // namespace
