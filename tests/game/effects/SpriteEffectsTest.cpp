/*
 * Checks how long small effect sprites live and how they move, turn and scale on the way. The
 * fixture supplies textures of known size, which the expected scales rest on, and the tests either
 * tick a sprite once by a chosen span or run it frame by frame until it marks itself dead. Random
 * values are checked against their range, exact ones with a small tolerance.
 */
#include "game/effects/EffectFixture.h"
#include "game/effects/EnergyPull.h"
#include "game/effects/FlashSprite.h"
#include "game/effects/SpriteEffects.h"
#include "game/effects/StripSkin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double FRAME = 1.0 / 60;

class SpriteEffectsTest : public EffectFixture {
protected:
    SpriteEffectsTest()
    {
        // The order matters, since the tests reach these by index: 1 for the flash, 2 for the
        // mote, 3 for the stretched and the wedge sprites.
        addTexture(u"feather", 8, 32, 32);
        addTexture(u"flareBig", 1, 128, 128);
        addTexture(u"energyPull", 3, 64, 8);
        addTexture(u"beam", 1, 64, 16);
    }

    // Ticks until the sprite ends; the seconds that took, or -1 after the
    // limit.
    static double lifeOf(OxaBase& sprite, double limit)
    {
        // The life is counted in whole frames, so callers allow a difference of two frames. A
        // sprite still alive at the limit gives -1, which no counted time can be.
        for (double t = FRAME; t <= limit; t += FRAME) {
            sprite.tick(0, FRAME);
            if (sprite.bDead)
                return t;
        }
        return -1;
    }
};

TEST_F(SpriteEffectsTest, ALargeFeatherLivesTwoToSixSecondsAndOneWithoutRadiusOnlySwaysAndSinks)
{
    // The lifetime is random, so ten feathers are tried. With no radius a feather sinks 64 units
    // in the first second and sways at most 16 to either side.
    for (int i = 0; i < 10; ++i) {
        FeatherSprite feather(FeatherSprite::KIND_LARGE, {}, 0, 0);
        EXPECT_GE(feather.lifetime, 2);
        EXPECT_LT(feather.lifetime, 6);
        feather.tick(0, 1);
        EXPECT_NEAR(feather.position.y, -64, 1e-3);
        EXPECT_LE(std::fabs(feather.position.x), 16);
    }
    FeatherSprite golden(FeatherSprite::KIND_GOLDEN, {}, 0, 100);
    EXPECT_EQ(golden.color, 0xFFFFDB6Au);
    EXPECT_NEAR(lifeOf(golden, 4), golden.lifetime, 2 * FRAME);
}

TEST_F(SpriteEffectsTest, AStretchSpriteEndsWithItsOwnerOrItsLifetimeAndOtherwiseStays)
{
    auto owner = std::make_unique<OxaBase>();
    StretchSprite owned(textures[3]->skins[0], 1);
    owned.setOwner(owner.get());
    owned.tick(0, FRAME);
    EXPECT_FALSE(owned.bDead);
    // The owner is destroyed while the sprite is still tied to it. The sprite has to notice this
    // at its next tick and end.
    owner.reset();
    owned.tick(0, FRAME);
    EXPECT_TRUE(owned.bDead);

    StretchSprite timed(textures[3]->skins[0], 1);
    timed.lifetime = 0.5f;
    EXPECT_NEAR(lifeOf(timed, 2), 0.5, 2 * FRAME);
    StretchSprite lasting(textures[3]->skins[0], 1);
    // With neither an owner nor a lifetime it outlives the five seconds, hence -1.
    EXPECT_EQ(lifeOf(lasting, 5), -1);
}

TEST_F(SpriteEffectsTest, AStripSpriteIsAWedgePointedAtItsPosition)
{
    StripSprite wedge(textures[3]->skins[0], 100, 0.5235988f);  // 30 degrees
    const auto& vertices = wedge.pSkin->vertexBuffer.pVertices;
    EXPECT_FLOAT_EQ(vertices[0].y - vertices[1].y, 50) << "sin 30 degrees times the length";
    EXPECT_FLOAT_EQ(vertices.back().y, 0);
    EXPECT_FLOAT_EQ(wedge.xform.transformCoord({vertices.back().x, 0, 0}).x, 0) << "the point at the position";
}

TEST_F(SpriteEffectsTest, AnEnergyPullAddsOneMoteATickUpToFifty)
{
    // Short ticks, so that no mote reaches the centre (0.5 s) in the run.
    constexpr double step = 0.001;
    EnergyPull pull({}, 1, 0, 100, 1);
    int most = 0;
    // The run lasts 200 * 0.001 = 0.2 seconds. Fifty ticks are the least that can reach the limit,
    // and the remaining ones show that it holds.
    for (int i = 0; i < 200; ++i) {
        const int before = pull.countChildren();
        pull.tick(i * step, step);
        EXPECT_LE(pull.countChildren(), before + 1);
        most = std::max(most, pull.countChildren());
    }
    EXPECT_EQ(most, EnergyPull::MAX_MOTES);
    EXPECT_EQ(pull.color, 0xFF00C0FFu);
    EXPECT_EQ(pull.innerGlow.color, 0xFF0080FFu);
}

TEST_F(SpriteEffectsTest, AMoteArrivesAfterAQuarterSecondAndItsTailAQuarterLater)
{
    EnergyMote mote(textures[2]->skins[0], {}, 100, 0);
    mote.tick(0, 0.25);
    EXPECT_NEAR(mote.position.x, 0, 1e-4);
    // The streak picture is 64 units wide, so covering the way of 100 units takes a scale of 100 /
    // 64 = 1.5625.
    EXPECT_NEAR(mote.scale.x, 100.0f / 64, 1e-4) << "the whole streak, tail at the start";
    mote.tick(0, 0.25);
    EXPECT_TRUE(mote.bDead);
}

TEST_F(SpriteEffectsTest, AFlashShrinksWithAFlickerAndEnds)
{
    FlashSprite flash(textures[1]->skins[0], {}, 0xFFFFFFFF, 2, 2);
    flash.tick(0, 0.25);
    // After half of its half second the flash has shrunk from 2 to 1, and the flicker puts it
    // anywhere from 0.75 to 1.25.
    EXPECT_GE(flash.scale.x, 0.75f * 2 * 0.5f);
    EXPECT_LE(flash.scale.x, 1.25f * 2 * 0.5f);
    EXPECT_NEAR(lifeOf(flash, 1), 0.25, 2 * FRAME);
}

}  // namespace
