/*
 * Drives the burst effects by hand with fixed ticks and reads their particles' fields, and in one
 * case the resulting draws, against values worked out from the motion formulas. Bursts own their
 * particles as child objects and end once these are gone, so most tests walk the children first
 * and then tick the parent to its end. Random ranges are either closed to one value or checked by
 * their bounds.
 */
#include "game/effects/DebrisBurst.h"
#include "game/effects/EffectFixture.h"
#include "game/effects/FireballBurst.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/ShardBurst.h"
#include "game/effects/SparkFlare.h"

#include "engine/media/Camera.h"
#include "engine/media/Context.h"
#include "engine/media/EngineMedia.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
constexpr double FRAME = 1.0 / 60;

class ParticleBurstTest : public EffectFixture {
protected:
    // Bursts look up their frames by texture name, so the textures must be registered before a
    // test body runs. The tests also address them by index and so depend on the order of
    // registration.
    ParticleBurstTest() { addParticleTextures(); }

    // Lists the direct children in order, one entry each, with null where a child is not a T. The
    // size therefore counts every child, whatever T is.
    template <class T>
    static std::vector<T*> children(OxaBase& parent)
    {
        std::vector<T*> list;
        for (BasicLink* node = parent.firstChild; node; node = node->next)
            list.push_back(dynamic_cast<T*>(node));
        return list;
    }

    // Ticks until the object ends; the number of ticks, or -1 after the
    // limit.
    static int ticksToEnd(OxaBase& object, int limit)
    {
        // Counts from 1, so an object that dies on its first tick gives 1, and the -1 of one that
        // outlives the limit fails a check for more than 0.
        for (int i = 1; i <= limit; ++i) {
            object.tick(0, FRAME);
            if (object.bDead)
                return i;
        }
        return -1;
    }
};

TEST_F(ParticleBurstTest, ABurstHoldsItsCountAndEndsWithItsSlowestParticle)
{
    ExplosionBurst burst(20, {10, 20, 0}, {50, 100, 0, TWO_PI}, 1, 2, 0xFFFF8000, 2.0, 4.0);
    ASSERT_EQ(burst.countChildren(), 20);
    // Starts at the upper bound of the rates, which each particle stays below, so the minimum is
    // always a real particle's rate.
    double slowest = 4;
    for (BurstParticle* particle : children<BurstParticle>(burst)) {
        ASSERT_NE(particle, nullptr);
        EXPECT_EQ(particle->start, Vec3(10, 20, 0));
        EXPECT_GE(particle->rate, 2.0);
        EXPECT_LT(particle->rate, 4.0);
        slowest = std::min(slowest, particle->rate);
        EXPECT_EQ(particle->color, 0xFFFF8000u);
    }
    // Each particle lives 1 / rate seconds, the burst until the last ends.
    const int ticks = ticksToEnd(burst, 600);
    // A slowest rate of 2.5 would give 0.4 s, or 24 ticks; two frames of slack cover the rounding
    // to whole ticks.
    EXPECT_NEAR(ticks * FRAME, 1 / slowest, 2 * FRAME);

    // With no particle to wait for, the burst must end on its first tick instead of staying for
    // good.
    ParticleBurst empty(0, {}, {0, 0, 0, 0}, 1, 1, 0xFFFFFFFF, effects::FrameList(), 1, 1);
    EXPECT_EQ(ticksToEnd(empty, 1), 1);
}

TEST_F(ParticleBurstTest, ANarrowConeShortensItsEdgesAndAFullCircleKeepsEveryDistance)
{
    // Equal least and greatest distances take the chance out of the length, so any difference from
    // 100 would come from the shaping of the cone.
    ExplosionBurst circle(200, {}, {100, 100, 0, TWO_PI}, 1, 1, 0xFFFFFFFF, 1, 1);
    for (BurstParticle* particle : children<BurstParticle>(circle))
        EXPECT_NEAR(particle->end.length(), 100, 1e-3);

    // Half a circle round +y: cos(u pi / 2) shortens towards the edges.
    ExplosionBurst cone(200, {}, {100, 100, PI / 2, PI}, 1, 1, 0xFFFFFFFF, 1, 1);
    for (BurstParticle* particle : children<BurstParticle>(cone)) {
        // The offset from the cone's axis as a share of its half width, from -1 to 1. A particle
        // 45 degrees off the axis has u = 0.5 and flies 100 * cos(PI / 4), about 70.7; one at the
        // very edge does not move.
        const float u = (std::atan2(particle->end.y, particle->end.x) - PI / 2) / (PI / 2);
        EXPECT_NEAR(particle->end.length(), 100 * std::cos(u * PI / 2), 1e-2);
        EXPECT_GE(particle->end.y, -1e-3);
    }
}

TEST_F(ParticleBurstTest, AParticleEasesOutAlongItsFramesAndShowsTheLastOnlyAtTheEnd)
{
    effects::FrameList frames(u"explosion");
    BurstParticle particle(frames, {0, 0, 0}, {100, 0, 0}, 1);
    particle.tick(0, 0.5);
    EXPECT_NEAR(particle.position.x, 75, 1e-3);  // 1 - (1 - 0.5)^2
    // Frame 7 fits 0.5 * 15 rounded down. Scaling by the count of 16 would give frame 8 and show
    // the last frame before the end.
    EXPECT_EQ(particle.pSkin, frames.texture->skins[7]);
    particle.tick(0, 0.5);
    EXPECT_EQ(particle.pSkin, frames.texture->skins[15]);
    // Reaching progress 1 exactly must not kill the particle, or its last frame would not be seen;
    // the next tick does.
    EXPECT_FALSE(particle.bDead);
    particle.tick(0, 0.01);
    EXPECT_TRUE(particle.bDead);

    effects::FrameList single(u"glint");
    EXPECT_EQ(single.atProgress(0.99f), single.texture->skins[0]);
}

TEST_F(ParticleBurstTest, TwoHundredParticlesOfOneTextureAndColourAreOneDraw)
{
    ExplosionBurst burst(200, {}, {0, 100, 0, TWO_PI}, 1, 2, 0xFFFF8000, 1, 2);
    run(burst, 3, FRAME);
    const auto draws = drawsOf(burst);
    ASSERT_EQ(draws.size(), 1u);
    // Two triangles a particle, without shared vertices.
    EXPECT_EQ(draws[0].vertices.size(), 200u * 6);
    EXPECT_EQ(draws[0].factor, 0xFFFF8000u);
}

TEST_F(ParticleBurstTest, ASparkFlareWithoutColourIsOrangeWithWhiteSparks)
{
    // A given colour of 0 stands for none: the flare and its sparks then take different colours
    // and the sparks use frame 1. Any other case here passes the colour to both and uses frame 0.
    const struct {
        uint32_t given;
        uint32_t flare;
        uint32_t spark;
        int frame;
    } cases[] = {{0, 0xFFFF4000, 0xFFFFFFFF, 1}, {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0}};
    for (const auto& c : cases) {
        SparkFlare flare(5, {}, {50, 100, 0, TWO_PI}, c.given, 2, 2);
        EXPECT_EQ(flare.color, c.flare);
        for (SparkParticle* spark : children<SparkParticle>(flare)) {
            EXPECT_EQ(spark->color, c.spark);
            EXPECT_EQ(spark->pSkin, textures[5]->skins[size_t(c.frame)]);
        }
        run(flare, 16, FRAME);  // after a quarter of a second the flash is gone
        EXPECT_EQ(flare.scale.x, 0);
        EXPECT_FALSE(flare.bDead) << "its sparks still fly";
        EXPECT_GT(ticksToEnd(flare, 120), 0);
        // The flare may only end after its last spark has been removed.
        EXPECT_EQ(flare.firstChild, nullptr);
    }
}

TEST_F(ParticleBurstTest, DebrisFallsBackAndEndsWhenItLeavesTheViewOrShrinksAway)
{
    // Debris ends by leaving the view, so a current context with a ticked camera has to exist
    // before the pieces move. The context is local, which is why the pointer is cleared at the end
    // of the test.
    Context screen;
    screen.camera->tick(0, 0);
    OXA_MEDIA->currentContext = &screen;

    DebrisBurst upward(0, 1, {0, 0, 0}, {PI / 2, 0, 300, 300, 1, 1}, false, 1, 0);
    auto* piece = children<DebrisPiece>(upward)[0];
    float highest = 0;
    int ticks = 0;
    // The height is read before the tick, so the piece is not touched after the tick that ends the
    // burst. The limit of 100 s turns a piece that never ends into a failure, not a hang.
    while (!upward.bDead && ticks < 6000) {
        highest = std::max(highest, piece->position.y);
        upward.tick(0, FRAME);
        ++ticks;
    }
    EXPECT_NEAR(highest, 300.0f * 300 / (2 * 256), 5);  // v^2 / 2g
    EXPECT_TRUE(upward.bDead) << "it fell out of the view";
    // Rising and falling back to the start takes 2 * 300 / 256, about 2.34 s, so the piece must
    // also have dropped below it.
    EXPECT_GT(ticks * FRAME, 2.5) << "a piece has no time limit of its own";

    // The shrink rate is 1 to 1.5 times the rate: at rate 1 the piece keeps
    // its size for at least 2/3 s and is gone after at most 1.5 s.
    DebrisBurst shrinking(2, 1, {0, 0, 0}, {PI / 2, 0, 0, 0, 1, 1}, true, 1, 0);
    auto* shrinker = children<DebrisPiece>(shrinking)[0];
    // Half a second, still inside the 2/3 s of full size. The 61 ticks allowed afterwards bring
    // the total to 91, just past 1.5 s.
    run(shrinking, 30, FRAME);
    EXPECT_FLOAT_EQ(shrinker->scale.x, 1);
    EXPECT_GT(ticksToEnd(shrinking, 61), 0);
    OXA_MEDIA->currentContext = nullptr;
}

TEST_F(ParticleBurstTest, RandomDebrisKindsPickAmongTheirGroupAndUnknownKindsHaveNoFrames)
{
    // Kinds 7 and 8 pick at random, so the draw is repeated; the test does not demand that each
    // texture turns up.
    for (int i = 0; i < 20; ++i) {
        const Texture* metal = DebrisBurst::framesOfKind(7).texture;
        EXPECT_TRUE(metal == textures[6] || metal == textures[7] || metal == textures[8]);
        const Texture* glass = DebrisBurst::framesOfKind(8).texture;
        EXPECT_TRUE(glass == textures[9] || glass == textures[10]);
    }
    EXPECT_TRUE(DebrisBurst::framesOfKind(10).isEmpty());
    EXPECT_TRUE(DebrisBurst::framesOfKind(-1).isEmpty());
}

TEST_F(ParticleBurstTest, AFireballStopsBurningAtItsEndAndGoesWithItsLastPuff)
{
    FireballTrail trail({0, 0, 0}, PI / 2, 200, 0.5f, FireballBurst::colorsOfScheme(1), 2, 0);
    run(trail, 30, FRAME);  // p = 1
    // 0.5 s holds six full intervals of 0.075 s, so five leaves room for frame rounding.
    EXPECT_GE(trail.smokeLayer->countChildren(), 5) << "a puff every 0.075 s";
    const Vec3 stopped = trail.position;
    trail.tick(0, FRAME);
    trail.tick(0, FRAME);
    EXPECT_EQ(trail.position, stopped);
    EXPECT_FALSE(trail.bDead) << "its puffs are still there";
    EXPECT_GT(ticksToEnd(trail, 120), 0);

    // Schemes beyond the table burn like the first.
    EXPECT_EQ(FireballBurst::colorsOfScheme(7).smokeStart, FireballBurst::colorsOfScheme(0).smokeStart);
    FireballBurst burst(effects::FrameList(u"debrisPanel"), 3, {}, {0, 1, 100, 200, 0.5f, 1}, 2, 1, 0);
    // The list has a null for each piece of debris, so its size is 3 trails plus 3 pieces.
    EXPECT_EQ(children<FireballTrail>(burst).size(), 6u) << "a trail and a piece of debris each";
}

TEST_F(ParticleBurstTest, ShardsNeverFlyStraightDownAndGrowThenShrink)
{
    ShardBurst burst(textures[0]->skins[0], 100, {}, {-PI / 2, PI / 4, 100, 200, 1, 2}, 1);
    for (ShardParticle* shard : children<ShardParticle>(burst)) {
        // Two turns are added because fmod keeps the sign of a negative angle: -PI / 2 becomes 3.5
        // PI and then 1.5 PI, which is straight down.
        const float a = std::fmod(shard->rotation.z + 2 * TWO_PI, TWO_PI);
        EXPECT_TRUE(std::fabs(a - 1.5f * PI) > PI / 8 - 1e-4) << a;
    }
    ShardParticle shard(textures[0]->skins[0], {}, 0, 100, 1, 1);
    shard.tick(0, 0.5);
    EXPECT_NEAR(shard.scale.x, 50.0f / 64, 1e-4);  // sin(pi / 2) * length / width
    shard.tick(0, 0.5);
    // The sine is back at zero at progress 1, so the shard has shrunk to nothing before the next
    // tick ends it.
    EXPECT_NEAR(shard.scale.x, 0, 1e-4);
    shard.tick(0, 0.01);
    EXPECT_TRUE(shard.bDead);
}

TEST_F(ParticleBurstTest, GlintsAndVentsShrinkAwayAndAPuffBurnsFromYellowToGrey)
{
    GlintParticle glint({}, {100, 0, 0}, 1);
    VentParticle vent({}, {100, 0, 0}, 1);
    SmokePuff puff({}, {100, 0, 0}, 2, 0, 1);
    for (OxaBase* particle : std::initializer_list<OxaBase*>{&glint, &vent, &puff})
        particle->tick(0, 0.5);
    // At half its life the factor is 0.75, where a linear shrink would give 0.5.
    EXPECT_FLOAT_EQ(glint.scale.x, 1.5f * 0.75f);
    EXPECT_FLOAT_EQ(vent.scale.x, 0.75f);
    EXPECT_FLOAT_EQ(puff.scale.x, 2 * 3.5f);
    // With a grey near 0x40 a channel, red drops by a third of the gap, from 255 to 191 (BF), and
    // green and blue rise from 0 to 21 (15). The mask leaves the alpha out.
    EXPECT_EQ(puff.color & 0xFFFFFF, 0xBF1515u);  // a third of the way from red to grey
}

}  // namespace
