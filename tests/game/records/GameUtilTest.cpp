#include "game/records/GameUtil.h"

#include "engine/base/GameServices.h"
#include "game/app/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>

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
    const struct {
        int32_t value;
        std::u16string text;
    } cases[] = {{0, u"0"}, {999, u"999"}, {1000, u"1,000"}, {100000, u"100,000"}, {1234567, u"1,234,567"}};
    for (const auto& c : cases)
        EXPECT_EQ(formatThousands(c.value), c.text);
}

TEST(GlobeTest, DirectionsAndLongitudeLatitudeConvertBothWays)
{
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
        if (c.latitude == 0) {
            EXPECT_NEAR(longitude, c.longitude, 1e-6f);
            const Vec3 back = lonLatToDirection(longitude, latitude);
            EXPECT_NEAR(back.x, c.direction.x, 1e-6f);
            EXPECT_NEAR(back.y, c.direction.y, 1e-6f);
            EXPECT_NEAR(back.z, c.direction.z, 1e-6f);
        }
    }
    const Vec3 tilted = lonLatToDirection(0.5f, -0.3f);
    const auto [longitude, latitude] = directionToLonLat(tilted.x, tilted.y, tilted.z);
    EXPECT_NEAR(longitude, 0.5f, 1e-6f);
    EXPECT_NEAR(latitude, -0.3f, 1e-6f);
}

TEST(AngleTest, TheDifferenceTakesTheShortWayRound)
{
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
        EXPECT_EQ(edge.z, 7);
    }
}

}  // namespace
