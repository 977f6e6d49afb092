/*
 * Checks helpers for file names, number formatting, directions on a globe, angle differences and
 * the point where a ray leaves a rectangle. The names and numbers are tested on the game fixture,
 * while the geometry works from its arguments alone and uses plain tests. Tables hold input and
 * expected result side by side, and the ray tests go from ordinary starts inside the field to huge
 * angles and starts on the border.
 */
#include "game/records/GameUtil.h"

#include "engine/base/GameServices.h"
#include "game/app/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using GameUtilTest = GameTest;

TEST_F(GameUtilTest, FileNamesAndPathsFollowTheProductId)
{
    EXPECT_EQ(getDataArchiveName(), u"Kestrov.dat");
    EXPECT_EQ(getDataArchivePath(), getProgramFolder() + u"Kestrov.dat");
    EXPECT_EQ(getNetTrafficFileName(), u"crash.Kestrov.net");
    EXPECT_EQ(getNetTrafficFilePath(), getUserFolder() + u"crash.Kestrov.net");
}

TEST_F(GameUtilTest, NumbersGetTheLanguagesThousandsSeparator)
{
    // 999 and 1000 lie on either side of the first separator, and 1234567 needs two.
    const struct {
        int32_t value;
        std::u16string text;
    } cases[] = {{0, u"0"}, {999, u"999"}, {1000, u"1,000"}, {100000, u"100,000"}, {1234567, u"1,234,567"}};
    for (const auto& c : cases)
        EXPECT_EQ(formatThousands(c.value), c.text);
}

TEST(GlobeTest, DirectionsAndLongitudeLatitudeConvertBothWays)
{
    // The axes are fixed by these rows: -z is longitude 0 and latitude 0, +x lies a quarter turn
    // to the positive side, and +y is the pole.
    const struct {
        Vec3 direction;
        float longitude;
        float latitude;
    } cases[] = {
        {{0, 0, -1}, 0, 0},
        {{1, 0, 0}, PI_F / 2, 0},
        {{-1, 0, 0}, -PI_F / 2, 0},
        {{0, 0, 1}, PI_F, 0},
        {{0, 1, 0}, PI_F / 2, PI_F / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longitude);
        const auto [longitude, latitude] = directionToLonLat(c.direction.x, c.direction.y, c.direction.z);
        EXPECT_NEAR(latitude, c.latitude, 1e-6f);
        // At the pole any longitude names the same direction, so neither the longitude nor the way
        // back is compared there.
        if (c.latitude == 0) {
            EXPECT_NEAR(longitude, c.longitude, 1e-6f);
            const Vec3 back = lonLatToDirection(longitude, latitude);
            EXPECT_NEAR(back.x, c.direction.x, 1e-6f);
            EXPECT_NEAR(back.y, c.direction.y, 1e-6f);
            EXPECT_NEAR(back.z, c.direction.z, 1e-6f);
        }
    }
    // Both angles are non-zero, different and of opposite sign, so swapped angles or a lost sign
    // would show, which the rows on the axes cannot reveal in full.
    const Vec3 tilted = lonLatToDirection(0.5f, -0.3f);
    const auto [longitude, latitude] = directionToLonLat(tilted.x, tilted.y, tilted.z);
    EXPECT_NEAR(longitude, 0.5f, 1e-6f);
    EXPECT_NEAR(latitude, -0.3f, 1e-6f);
}

TEST(AngleTest, TheDifferenceTakesTheShortWayRound)
{
    // The result is b - a brought within half a turn: 6.2 - 0.1 is 6.1, and less one turn of
    // 6.2831853 that is -0.1831853. From -7 to 7 two turns have to come off. Exactly half a turn
    // comes out with the sign opposite to b - a, as the rows with PI_F show.
    const struct {
        float a;
        float b;
        float difference;
    } cases[] = {
        {0.1f, 6.2f, -0.1831853f}, {6.2f, 0.1f, 0.1831853f}, {1, 1, 0},      {0, 1, 1},
        {-1, 1, 2},                {0, PI_F, -PI_F},         {PI_F, 0, PI_F}, {-7, 7, 14 - 4 * PI_F},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(angleDifference(c.a, c.b), c.difference, 2e-6f) << c.a << " " << c.b;
}

TEST(RayTest, ARayLeavesThePlayFieldAtTheEdgeItPointsTo)
{
    const BoundsRect field = {0, 100, 100, 0};
    // From (20, 50) at PI_F / 4 the top is 50 away and the right edge 80, so the ray meets the top
    // first, at x = 20 + 50 = 70. At -3 * PI_F / 4 the left edge is only 20 away, which gives y =
    // 50 - 20 = 30.
    const struct {
        float angle;
        float x;
        float y;
    } cases[] = {
        {0, 100, 50},           {PI_F / 2, 20, 100},    {PI_F, 0, 50},           {-PI_F / 2, 20, 0},
        {PI_F / 4, 70, 100},    {3 * PI_F, 0, 50},      {-3 * PI_F / 4, 0, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        const Vec3 edge = rayToBoundsEdge(20, 50, 7, c.angle, field);
        EXPECT_NEAR(edge.x, c.x, 1e-4f);
        EXPECT_NEAR(edge.y, c.y, 1e-4f);
        // The height is passed through untouched, hence the exact comparison.
        EXPECT_EQ(edge.z, 7);
    }
}

// An angle far out of turn, as a peer may send one, still points the ray
// out through an edge; one that is no number at all gives no point, but
// the call returns.
TEST(RayTest, ARayAtAnAngleFarOutOfTurnStillLeavesThroughAnEdge)
{
    const BoundsRect field = {0, 100, 100, 0};
    for (const float angle : {1e30f, -1e30f, 3e8f, 131008.0f, -131008.0f}) {
        SCOPED_TRACE(angle);
        const Vec3 edge = rayToBoundsEdge(20, 50, 7, angle, field);
        // Neighbouring floats near 3e8 are 32 apart, several whole turns, so no particular exit
        // point is expected, only one on an edge. This distance alone would accept a point on the
        // extension of an edge; the four bounds below rule that out.
        const float toAnEdge = std::min({std::fabs(edge.x), std::fabs(edge.x - 100), std::fabs(edge.y),
                                         std::fabs(edge.y - 100)});
        EXPECT_LT(toAnEdge, 1e-3f);
        EXPECT_GE(edge.x, -1e-3f);
        EXPECT_LE(edge.x, 100 + 1e-3f);
        EXPECT_GE(edge.y, -1e-3f);
        EXPECT_LE(edge.y, 100 + 1e-3f);
    }
    for (const float angle : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()})
        EXPECT_FALSE(std::isfinite(rayToBoundsEdge(20, 50, 7, angle, field).x)) << angle;
}

// From an edge or a corner the ray leaves where it is when it heads out,
// through the far edge when it heads in, and at the end of the edge when it
// runs along it; so also from just outside an edge, where rounding puts a
// point meant to lie on it.
TEST(RayTest, ARayFromAnEdgeOrACornerLeavesThroughTheEdgeItMeets)
{
    const BoundsRect field = {0, 100, 100, 0};
    // PI_F is rounded, so a ray at PI_F along the bottom has a tiny downward part instead of none.
    // It must still run to the corner at (0, 0) and not count as heading out at (30, 0).
    const struct {
        const char* what;
        float x;
        float y;
        float angle;
        float edgeX;
        float edgeY;
    } cases[] = {
        {"bottom, out", 30, 0, -PI_F / 2, 30, 0},
        {"bottom, out the long way round", 30, 0, PI_F / 2 + PI_F, 30, 0},
        {"bottom, in", 30, 0, PI_F / 2, 30, 100},
        {"bottom, along to the right", 30, 0, 0, 100, 0},
        {"bottom, along to the left", 30, 0, PI_F, 0, 0},
        {"top, out", 30, 100, PI_F / 2, 30, 100},
        {"top, in", 30, 100, -PI_F / 2, 30, 0},
        {"top, along to the left", 30, 100, -PI_F, 0, 100},
        {"left, out", 0, 40, PI_F, 0, 40},
        {"left, in", 0, 40, 0, 100, 40},
        {"left, along up", 0, 40, PI_F / 2, 0, 100},
        {"left, along down", 0, 40, -PI_F / 2, 0, 0},
        {"right, out", 100, 40, 0, 100, 40},
        {"right, in", 100, 40, PI_F, 0, 40},
        {"right, along up", 100, 40, PI_F / 2, 100, 100},
        {"bottom left, out", 0, 0, -3 * PI_F / 4, 0, 0},
        {"bottom left, out along the bottom", 0, 0, PI_F, 0, 0},
        {"bottom left, across", 0, 0, PI_F / 4, 100, 100},
        {"bottom left, along the bottom", 0, 0, 0, 100, 0},
        {"bottom left, along the left", 0, 0, PI_F / 2, 0, 100},
        {"top right, out", 100, 100, PI_F / 4, 100, 100},
        {"top right, across", 100, 100, -3 * PI_F / 4, 0, 0},
        {"bottom right, along the right", 100, 0, PI_F / 2, 100, 100},
        {"top left, along the top", 0, 100, 0, 100, 100},
        {"just below the bottom, out", 30, -1e-4f, -PI_F / 2, 30, -1e-4f},
        {"just below the bottom, in", 30, -1e-4f, PI_F / 2, 30, 100},
        {"just inside the bottom, out", 30, 1e-4f, -PI_F / 2, 30, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 edge = rayToBoundsEdge(c.x, c.y, 7, c.angle, field);
        // The tolerance is ten times the 1e-4 by which the last rows miss the edge, so a result on
        // the edge and one at the starting point both pass.
        EXPECT_NEAR(edge.x, c.edgeX, 1e-3f);
        EXPECT_NEAR(edge.y, c.edgeY, 1e-3f);
        EXPECT_EQ(edge.z, 7);
    }
}

}  // namespace
