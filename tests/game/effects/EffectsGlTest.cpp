#include "game/effects/PlanetData.h"
#include "game/effects/SpaceshipVisual.h"
#include "game/effects/Starfield.h"

#include "game/app/GlGameFixture.h"

#include <cstdint>
#include <vector>

namespace {

// The effects drawn through the game's own pictures onto the OpenGL device.
class EffectsGlTest : public GlGameTest {};

TEST_F(EffectsGlTest, TheShipDrawsOverItsFlameInThePlayersColour)
{
    SpaceshipVisual ship;
    ship.setExhaustColour(1, 0xFFFF0000);
    ship.setThrust(1);
    ship.tick(0, 1.0 / 60);
    drawFrame(ship, 0, 0, BLACK);
    EXPECT_GT(channel(at(4, 0), 0), 0x80) << "the hull";
    EXPECT_EQ(at(0, 40), 0u) << "above the wings";
    EXPECT_EQ(at(-40, 0), 0u) << "behind the flame";
    // Behind the ship, where only the red flame shows.
    const uint32_t flame = at(-22, 0);
    EXPECT_GT(channel(flame, 16), channel(flame, 8) + 40) << std::hex << flame;

    // Banking shows the side flames at High detail.
    ship.setBank(1);
    ship.tick(0, 1.0 / 60);
    drawFrame(ship, 0, 0, BLACK);
    std::vector<uint32_t> banked = pixels;
    GLOBAL->configuration.detail = 0;
    ship.tick(0, 1.0 / 60);
    drawFrame(ship, 0, 0, BLACK);
    EXPECT_NE(banked, pixels);
}

TEST_F(EffectsGlTest, TheStarfieldOfASystemCoversTheViewInItsColours)
{
    const struct {
        int32_t planet;
        int dominant, other;  // channel shifts
    } systems[] = {{6, 8, 16}, {7, 16, 8}};
    for (const auto& system : systems) {
        Starfield starfield(false);
        starfield.setStyle(PlanetData::getStarfieldStyle(system.planet));
        starfield.offset = {37, 91, 0};
        drawFrame(starfield, -1234, -567);
        int64_t dominant = 0;
        int64_t other = 0;
        for (const uint32_t pixel : pixels) {
            ASSERT_NE(pixel & 0xFFFFFF, MAGENTA & 0xFFFFFF) << "a gap between the tiles";
            dominant += channel(pixel, system.dominant);
            other += channel(pixel, system.other);
        }
        EXPECT_GT(dominant, other) << system.planet;
    }
}

}  // namespace
