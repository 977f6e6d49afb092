/*
 * Checks the vertices that the round, strip, frame and grid skins build from one shared source
 * frame. A skin first takes its texture coordinates from the frame, then its shape from a later
 * call such as setRadii, wobble or setSize, and the tests read vertexBuffer after that call. For
 * the disc and the frame the vertices sent to the device are counted as well.
 */
#include "game/effects/DiscSkin.h"
#include "game/effects/EffectFixture.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/FrameSkin.h"
#include "game/effects/GridMeshSkin.h"
#include "game/effects/RingSkin.h"
#include "game/effects/StripSkin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A 64 x 32 frame at texels (64, 0) to (128, 32) of a 256 x 64 texture.
class EffectSkinsTest : public EffectFixture {
protected:
    EffectSkinsTest()
    {
        texture = std::make_unique<Texture>(256, 64, 0);
        source.pTexture = texture.get();
        // The arguments run left, top, bottom, right, so the frame covers a quarter of the
        // texture's width and half its height.
        source.setRegion(64, 0, 32, 128);
    }

    std::unique_ptr<Texture> texture;
    Quad source;
};

TEST_F(EffectSkinsTest, ARingWrapsItsTextureRoundWithTheTopEdgeOnTheFirstRadius)
{
    RingSkin ring(32);
    // The 32 steps need 33 pairs, the last closing the seam, hence 66 vertices. The 6 counts
    // texture repeats: pair 8 has u = 6 * 8 / 32 = 1.5.
    ring.build(&source, 6);
    ASSERT_EQ(ring.vertexBuffer.vertices, 66);
    ring.setRadii(100, 80);
    EXPECT_FLOAT_EQ(ring.vertexBuffer[0].x, 100);
    EXPECT_FLOAT_EQ(ring.vertexBuffer[1].x, 80);
    EXPECT_EQ(ring.vertexBuffer[0].v, source.v0);
    EXPECT_EQ(ring.vertexBuffer[1].v, source.v1);
    // A quarter of the way round: straight up, u 1.5 of the 6 repeats.
    EXPECT_NEAR(ring.vertexBuffer[16].x, 0, 1e-4);
    EXPECT_FLOAT_EQ(ring.vertexBuffer[16].y, 100);
    EXPECT_FLOAT_EQ(ring.vertexBuffer[16].u, 1.5f);
    // The closing pair lies on the first, at u 6.
    EXPECT_EQ(ring.vertexBuffer[64].x, ring.vertexBuffer[0].x);
    EXPECT_EQ(ring.vertexBuffer[64].y, ring.vertexBuffer[0].y);
    EXPECT_FLOAT_EQ(ring.vertexBuffer[64].u, 6);
    EXPECT_EQ(ring.width, 200);
}

TEST_F(EffectSkinsTest, AnExpandingRingOpensItsHoleAfterTheFractionAndFades)
{
    // At half time the outer radius is 50. The hole grows over the time left after the fraction:
    // for 0.25 it is 100 * (0.5 - 0.25) / 0.75, about 33.3, and for 0.5 it has not begun to open.
    const struct {
        double fraction;
        float outer, inner;
    } cases[] = {{0, 50, 50}, {0.5, 50, 0}, {0.25, 50, 100.0f / 3}};
    for (const auto& c : cases) {
        ExpandingRing ring(&source, {}, 0xFF00FF00, 100, c.fraction, 1);
        ring.tick(0, 0.5);
        const auto& vertices = ring.pSkin->vertexBuffer;
        EXPECT_FLOAT_EQ(vertices.pVertices[0].x, c.outer) << c.fraction;
        EXPECT_NEAR(vertices.pVertices[1].x, c.inner, 1e-4) << c.fraction;
        EXPECT_EQ(ring.color >> 24, uint32_t(255 * 0.75f)) << c.fraction;
        EXPECT_EQ(ring.color & 0xFFFFFF, 0x00FF00u);
    }
    // The last argument is a rate: 0.125 s at 2 is a quarter of the way, so the radius is 75, and
    // 0.125 + 0.375 = 0.5 s ends the ring.
    ExpandingRing reversed(&source, {}, 0xFFFFFFFF, 100, 0.5, 2);
    reversed.bReversed = true;
    reversed.tick(0, 0.125);
    EXPECT_FLOAT_EQ(reversed.pSkin->vertexBuffer.pVertices[0].x, 75) << "it contracts";
    reversed.tick(0, 0.375);
    EXPECT_TRUE(reversed.bDead);
}

TEST_F(EffectSkinsTest, ADiscStartsCollapsedAndWobblesItsRim)
{
    DiscSkin disc;
    disc.build(&source);
    // One centre, 64 rim points and a closing copy of the first make 66. The rim stays on the
    // centre until wobble places it, here at 32 * 1.375 = 44.
    ASSERT_EQ(disc.vertexBuffer.vertices, 66);
    EXPECT_EQ(disc.radiusX, 32);
    EXPECT_EQ(disc.radiusY, 16);
    EXPECT_EQ(disc.vertexBuffer[1].x, 0);
    EXPECT_FLOAT_EQ(disc.vertexBuffer[0].u, (source.u0 + source.u1) / 2);
    disc.wobble(0);
    EXPECT_FLOAT_EQ(disc.vertexBuffer[1].x, 32 * 1.375f);
    EXPECT_EQ(disc.vertexBuffer[65].x, disc.vertexBuffer[1].x);
    EXPECT_FLOAT_EQ(disc.vertexBuffer[1].u, source.u1);

    const auto draws = drawsOfSkin(&disc, 0xFF102030);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertices.size(), 64u * 3) << "a fan of 64 triangles";
    EXPECT_EQ(draws[0].factor, 0xFF102030u);
}

TEST_F(EffectSkinsTest, AStripNarrowsFromItsRightWidthToItsLeft)
{
    StripSkin wedge(8);
    wedge.setSourceSkin(&source);
    wedge.setShape(100, 0, 20);
    EXPECT_EQ(wedge.height, 20);
    EXPECT_FLOAT_EQ(wedge.vertexBuffer[0].x, 50);
    EXPECT_FLOAT_EQ(wedge.vertexBuffer[0].y, 10);
    EXPECT_FLOAT_EQ(wedge.vertexBuffer[1].y, -10);
    EXPECT_FLOAT_EQ(wedge.vertexBuffer[14].x, -50);
    EXPECT_FLOAT_EQ(wedge.vertexBuffer[14].y, 0);
    EXPECT_FLOAT_EQ(wedge.vertexBuffer[0].u, source.u1);
    EXPECT_FLOAT_EQ(wedge.vertexBuffer[14].u, source.u0);
    // In world units the texture repeats every 256 units along the strip.
    wedge.bWorldUV = true;
    // The flag is set before setShape, which computes the coordinates: 512 / 256 = 2 repeats.
    wedge.setShape(512, 0, 20);
    EXPECT_FLOAT_EQ(wedge.vertexBuffer[0].u - wedge.vertexBuffer[14].u, 2);

    StretchStripSkin stretch(&source, 0.5f);
    stretch.setLength(512);
    EXPECT_EQ(stretch.height, 32);
    EXPECT_FLOAT_EQ(stretch.vertexBuffer[1].u - stretch.vertexBuffer[0].u, 2);
    const float u = stretch.vertexBuffer[0].u;
    // Half a second at the constructor's speed of 0.5 moves u by 0.25.
    stretch.tick(0, 0.5);
    EXPECT_FLOAT_EQ(stretch.vertexBuffer[0].u, u + 0.25f) << "it slides";
}

TEST_F(EffectSkinsTest, AFrameKeepsItsCornersAndDrawsOnlyTheMiddleWithoutTopAndBottom)
{
    FrameSkin frame(&source);
    // The outer two arguments are the sides, the inner two top and bottom. Three strips of eight
    // vertices make 24, so vertex 23 is the last lower corner; a strip draws three quads, 18
    // vertices.
    frame.setBorders(8, 4, 4, 8);
    frame.setSize(200, 100);
    EXPECT_FLOAT_EQ(frame.vertexBuffer[2].x, -92) << "column 1 of strip 0";
    EXPECT_FLOAT_EQ(frame.vertexBuffer[2].u, (64.0f + 8) / float(texture->width));
    EXPECT_FLOAT_EQ(frame.vertexBuffer[1].y, 46);
    EXPECT_FLOAT_EQ(frame.vertexBuffer[1].v, 4.0f / float(texture->height));
    EXPECT_FLOAT_EQ(frame.vertexBuffer[23].y, -50);

    EXPECT_EQ(drawsOfSkin(&frame, 0xFFFFFFFF)[0].vertices.size(), 3u * 18);
    frame.setBorders(8, 0, 0, 8);
    EXPECT_EQ(drawsOfSkin(&frame, 0xFFFFFFFF)[0].vertices.size(), 18u) << "the middle strip alone";
    // A size of 0 falls back to the source frame's own width of 64.
    frame.setSize(0, 0);
    EXPECT_EQ(frame.width, 64);
}

TEST_F(EffectSkinsTest, AGridWobblesRoundItsRestAndAmplitudeZeroRestoresIt)
{
    GridMeshSkin grid(&source, 4, 2);
    ASSERT_EQ(grid.vertexBuffer.vertices, 2 * 2 * 5);
    EXPECT_FLOAT_EQ(grid.vertexBuffer[0].x, -32);
    EXPECT_FLOAT_EQ(grid.vertexBuffer[1].y, 0) << "row 1 under row 0";
    // The second argument is the amplitude: 3 moves the corner from -32 to -29 and widens the
    // bounds by 3 on both sides, to 70. At 0 the other arguments have no effect.
    grid.wobble(0, 3, 0, 0);
    EXPECT_FLOAT_EQ(grid.vertexBuffer[0].x, -29);
    EXPECT_EQ(grid.width, 70);
    grid.wobble(1, 0, 2, 3);
    EXPECT_FLOAT_EQ(grid.vertexBuffer[0].x, -32);
    EXPECT_EQ(grid.width, 64);
}

}  // namespace
