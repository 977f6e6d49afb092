/*
 * Checks engine flames from the particle stream up to the ship that carries one. The fixture loads
 * the resources first, and the tests then read the exhaust's fields directly after a tick or a
 * setter call.
 */
#include "game/effects/Exhaust.h"
#include "game/effects/SpaceshipVisual.h"

#include "engine/media/Skin.h"
#include "game/effects/LoadedGameFixture.h"

#include <algorithm>
#include <cmath>

namespace {

using ExhaustTest = LoadedGameTest;

TEST_F(ExhaustTest, AParticleStreamBuildsUpOverAQuarterSecondAndRecyclesItsParticles)
{
    ParticleExhaust exhaust;
    const auto shown = [&exhaust] {
        return std::count_if(exhaust.particles.begin(), exhaust.particles.end(),
                             [](const Renderable& p) { return !p.bHidden; });
    };
    EXPECT_EQ(shown(), 0);
    exhaust.tick(0, 0.25);
    EXPECT_EQ(shown(), ParticleExhaust::PARTICLES);
    for (const ParticleExhaust::Particle& particle : exhaust.particles) {
        // Full size lives a quarter second, half size at the nozzle's edge
        // an eighth.
        EXPECT_GE(particle.ageRate, 4);
        EXPECT_LE(particle.ageRate, 8);
        // Rate 4 gives cos 0 and full scale, rate 6 about 0.85, and rate 8 a quarter turn and
        // scale 0.5.
        EXPECT_NEAR(particle.scale.x, 0.5f + 0.5f * std::cos((particle.ageRate - 4) / 4 * 3.14159265f / 2), 1e-4);
    }
}

TEST_F(ExhaustTest, ThrustLengthensTheFlameAndColourIndicesOutsideTheSheetAreRefused)
{
    ExhaustSpaceship flame;
    flame.setThrust(32, 2);
    EXPECT_EQ(flame.length, 64);
    EXPECT_EQ(flame.widthScale, 2);
    EXPECT_EQ(flame.travel, 200);
    // A scale of 2 doubled the length to 64, but 0.5 leaves it at 32, not 16.
    flame.setThrust(32, 0.5f);
    EXPECT_EQ(flame.length, 32);

    SpaceshipVisual ship;
    // A valid index first, so that a refused one has a known skin to leave in place.
    ship.setExhaustColour(2, 0xFF00FF00);
    Skin* green = ship.exhaust.pSkin;
    for (const int32_t index : {4, -1, 1000})
        ship.setExhaustColour(index, 0xFFFF0000);
    EXPECT_EQ(ship.exhaust.pSkin, green);
    EXPECT_EQ(ship.color, 0xFFFFFFFF) << "a solo ship keeps its own colours";
}

}  // namespace
