#include "Coastlines.h"
#include "Forge.h"
#include "ForgeManifest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

struct Place {
    const char* name;
    double longitude, latitude;  // degrees, east and north positive
    bool bLand;
};

// Well inside land or sea, so that the map's resolution does not matter.
constexpr Place PLACES[] = {
    {"middle of the Sahara", 15, 23, true},       {"middle of the Pacific", -150, 0, false},
    {"middle of the Atlantic", -35, 30, false},   {"Amazon basin", -60, -5, true},
    {"central Australia", 134, -25, true},        {"Siberia", 100, 60, true},
    {"Indian Ocean", 80, -25, false},             {"Great Plains", -100, 40, true},
    {"Tasman Sea", 160, -38, false},              {"Antarctic plateau", 40, -80, true},
    {"Greenland", -40, 72, true},                 {"Gulf of Guinea", 0, 0, false},
};

TEST(WorldMapTest, KnownPlacesLieOnLandOrWaterWhereTheMapWidgetPutsThem)
{
    const ManifestEntry* entry = gameManifest().find("worldmap");
    ASSERT_NE(entry, nullptr);
    const std::optional<ForgedTexture> map = forgeTexture(*entry);
    ASSERT_TRUE(map);
    const int w = map->image.width, h = map->image.height;
    for (const Place& place : PLACES) {
        SCOPED_TRACE(place.name);
        // The widget's placement: longitude -pi at the west edge, latitude
        // pi/2 at the top.
        const double lon = place.longitude * std::numbers::pi / 180, lat = place.latitude * std::numbers::pi / 180;
        const int x = int(w * (lon + std::numbers::pi) / (2 * std::numbers::pi));
        const int y = int(h * (1 - (lat + std::numbers::pi / 2) / std::numbers::pi));
        const uint32_t pixel = map->image.pixel(x, y);
        const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
        // Sea is blue; land is green, sand or ice, never mostly blue.
        const bool bSea = b > r + 40 && b > g + 20;
        EXPECT_EQ(!bSea, place.bLand) << "pixel " << x << "," << y << " rgb " << r << " " << g << " " << b;
    }
}

TEST(WorldMapTest, CoastlinesTellLandFromSea)
{
    const Coastlines coastlines(FORGE_COASTLINES);
    for (const Place& place : PLACES) {
        SCOPED_TRACE(place.name);
        EXPECT_EQ(coastlines.isLand(place.longitude, place.latitude), place.bLand);
    }
    // Lakes are water, and the longitude wraps.
    EXPECT_FALSE(coastlines.isLand(50.5, 42));  // the Caspian Sea
    EXPECT_EQ(coastlines.isLand(15 + 360, 23), coastlines.isLand(15, 23));
}

TEST(WorldMapTest, AMissingCoastlineFileIsReported)
{
    EXPECT_THROW(Coastlines("/nonexistent/coastlines.nc"), std::runtime_error);
}

}  // namespace
