/*
 * Checks skins from their geometry to the draws that reach the device: alignment, cropping, point
 * tests, vertex buffers, tiling, blending and colour. Drawing does not go to the device at once
 * but gathers in the shared vertex batch, so tests flush before they look at the recorder's draws.
 * The batch also carries render state from one draw to the next, and several tests check what a
 * draw leaves behind for its successor.
 */
#include "engine/media/DrawingFixture.h"
#include "engine/media/Quad.h"
#include "engine/media/Renderable.h"
#include "engine/media/Texture.h"
#include "engine/media/TiledSkin.h"
#include "engine/media/VertexBuffer.h"

#include <gmock/gmock.h>

#include <cstdio>

namespace {

class SkinTest : public DrawingFixture {
protected:
    // An empty texture whose first skin is a quad of the given size.
    std::unique_ptr<Texture> texture(int width, int height)
    {
        auto t = std::make_unique<Texture>(width, height, 0);
        t->makeResident();
        return t;
    }
};

TEST_F(SkinTest, AlignmentPutsTheOriginOnTheKeypadAnchor)
{
    Skin skin;
    skin.width = 64;
    skin.height = 32;
    skin.centerOffset = {1, 2, 3};
    struct Case {
        int anchor;
        Vec3 origin;
    };
    // The anchor offsets the centre by half the size: 7 is the top left, so x is 1 - 32 = -31 and
    // y is 2 + 16 = 18, while z stays 3. An anchor of 0 gives the same origin as 5, the centre.
    const Case cases[] = {{7, {-31, 18, 3}}, {8, {1, 18, 3}},  {9, {33, 18, 3}},  {4, {-31, 2, 3}},
                          {5, {1, 2, 3}},    {6, {33, 2, 3}},  {1, {-31, -14, 3}}, {2, {1, -14, 3}},
                          {3, {33, -14, 3}}, {0, {1, 2, 3}}};
    for (const Case& c : cases) {
        skin.setAlignment(c.anchor);
        EXPECT_EQ(skin.origin, c.origin) << c.anchor;
    }
}

TEST_F(SkinTest, TopLeftAlignedQuadHangsRightAndDownFromItsPosition)
{
    const auto t = texture(64, 32);
    Skin& quad = *t->skins[0];
    ASSERT_EQ(quad.width, 64);
    ASSERT_EQ(quad.height, 32);
    quad.setAlignment(7);
    // The quad is centred on its local zero, so its top-left corner is at half the width to the
    // left and half the height up.
    EXPECT_EQ(quad.origin, Vec3(-32, 16, 0));
    Renderable r;
    r.pSkin = &quad;
    r.position = {100, 100, 0};
    r.updateVisuals();
    EXPECT_EQ(r.local2world(-32, 16, 0), Vec3(100, 100, 0));
    // The opposite corner lies 64 to the right of the position and 32 below it: (164, 68).
    EXPECT_EQ(r.local2world(32, -16, 0), Vec3(164, 68, 0));
}

// A streak copied from a frame hangs behind its position and crops from
// either end without sliding its picture: each edge keeps the texture
// coordinate it had at that place on the whole frame.
TEST_F(SkinTest, ARightAnchoredCopyCropsEitherEndWithItsTextureInPlace)
{
    const auto t = texture(64, 32);
    const auto& frame = static_cast<Quad&>(*t->skins[0]);
    Quad streak;
    streak.setSourceRightAnchor(frame);
    EXPECT_EQ(streak.width, 64);
    EXPECT_EQ(streak.origin, Vec3(32, 0, 0)) << "the position is the right edge";
    const float uSpan = frame.u1 - frame.u0;
    struct Case {
        float left, right;
        float xLeft, xRight;
    };
    // The crops are lengths cut from the left and the right end of a quad reaching from -32 to 32.
    // With 50 and 50 the left edge goes to 18; the right one would go to -18 and is held at the
    // left edge, which leaves no width.
    const Case cases[] = {
        {0, 0, -32, 32},     // uncropped
        {16, 0, -16, 32},    // a young shot: the tail still hidden
        {0, 48, -32, -16},   // past a hit: the head hidden
        {-5, 100, -32, -32}, // clamped to the frame, never inverted
        {50, 50, 18, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        SCOPED_TRACE(c.right);
        streak.setHorizontalCrop(c.left, c.right);
        // Vertices 0 and 2 form the left edge, 1 and 3 the right one.
        EXPECT_FLOAT_EQ(streak.vertexBuffer[0].x, c.xLeft);
        EXPECT_FLOAT_EQ(streak.vertexBuffer[2].x, c.xLeft);
        EXPECT_FLOAT_EQ(streak.vertexBuffer[1].x, c.xRight);
        EXPECT_FLOAT_EQ(streak.vertexBuffer[3].x, c.xRight);
        // The coordinate follows the edge's place on the whole frame: an edge at -16 is 16 of 64
        // units in, a quarter of the way through the span.
        EXPECT_FLOAT_EQ(streak.vertexBuffer[0].u, frame.u0 + uSpan * (c.xLeft + 32) / 64);
        EXPECT_FLOAT_EQ(streak.vertexBuffer[1].u, frame.u0 + uSpan * (c.xRight + 32) / 64);
    }
    EXPECT_EQ(streak.width, 64) << "the streak's size stays the frame's";
}

TEST_F(SkinTest, PointInsideIncludesTheLeftEdgeOnly)
{
    Skin skin;
    skin.width = 10;
    skin.height = 10;
    // On both axes the range runs from -5 up to, but not including, 5, so skins laid edge to edge
    // do not both claim a point on their shared edge.
    EXPECT_TRUE(skin.isPointInside(-5, 0, 0));
    EXPECT_FALSE(skin.isPointInside(5, 0, 0));
    EXPECT_TRUE(skin.isPointInside(0, -5, 0));
    EXPECT_FALSE(skin.isPointInside(0, 5, 0));
}

TEST_F(SkinTest, PrimitiveCountsFollowTheType)
{
    VertexBuffer five(5);
    // A count of -1 means the vertices from the start index to the end. Five make two whole lines,
    // so four are drawn and the odd one is dropped.
    five.draw(nullptr, VertexBuffer::LINE_LIST, 0, -1);
    flush();
    ASSERT_EQ(recorder->draws.size(), 1u);
    EXPECT_EQ(recorder->draws[0].primitive, Primitive::LineList);
    EXPECT_EQ(recorder->draws[0].vertices.size(), 4u);

    VertexBuffer six(6);
    for (int i = 0; i < 6; ++i)
        six[i].x = float(i);
    // Starting at index 2 leaves four of the six points, and the first one drawn carries x = 2.
    six.draw(nullptr, VertexBuffer::POINT_LIST, 2, -1);
    flush();
    ASSERT_EQ(recorder->draws.size(), 2u);
    ASSERT_EQ(recorder->draws[1].vertices.size(), 4u);
    EXPECT_EQ(recorder->draws[1].vertices[0].x, 2);
    // The statistic adds up the vertices asked for, 5 + 4, including the odd one that was not
    // drawn.
    EXPECT_EQ(oxa.frameStatistics.verticesDrawn, 9);
}

TEST_F(SkinTest, UnknownPrimitiveTypeIsFatal)
{
    VertexBuffer buffer(3);
    // The type is accepted as a plain number, so a wrong one shows up when the buffer is drawn and
    // ends the program.
    EXPECT_EXIT(buffer.draw(nullptr, 6, 0, -1), ::testing::ExitedWithCode(255), "Unknown primitive type 6");
}

TEST_F(SkinTest, SameVertexCountKeepsTheVertices)
{
    VertexBuffer buffer(4);
    buffer[3].x = 7;
    buffer.setVertexCount(4);
    EXPECT_EQ(buffer[3].x, 7);
    // A different count starts over with zeroed vertices, so a caller must fill the buffer again
    // after a resize.
    buffer.setVertexCount(5);
    EXPECT_EQ(buffer[3].x, 0);
}

TEST_F(SkinTest, TextureWithoutAlphaDrawsWithBlendingOffAndLeavesItOn)
{
    const auto t = texture(16, 16);
    t->bHasAlpha = false;
    Renderable r;
    r.pSkin = t->skins[0];
    r.updateVisuals();
    r.render();
    // Checked before the flush: the sprite still waits in the batch with blending off, while the
    // current state is already back on for whatever is drawn next.
    EXPECT_TRUE(VertexBatch::instance().state.bAlphaBlend);
    VertexBuffer untextured(3);
    untextured.draw(nullptr, VertexBuffer::TRIANGLE_LIST, 0, -1);
    flush();
    ASSERT_EQ(recorder->draws.size(), 2u);
    EXPECT_FALSE(recorder->draws[0].bAlphaBlend);
    EXPECT_EQ(recorder->draws[0].texture, t->getHandle());
    EXPECT_TRUE(recorder->draws[1].bAlphaBlend);
}

TEST_F(SkinTest, ColourReachesTheDrawAsFactorWithItsStageOps)
{
    const auto t = texture(16, 16);
    struct Case {
        uint32_t color;
        StageOp colorOp;
        StageOp alphaOp;
    };
    // Colour and alpha are judged apart: a part is modulated when it differs from full white or
    // full alpha, and otherwise the texture is taken as it is.
    const Case cases[] = {{0xFFFFFFFF, StageOp::SelectTexture, StageOp::SelectTexture},
                          {0xFF808080, StageOp::Modulate, StageOp::SelectTexture},
                          {0x80FFFFFF, StageOp::SelectTexture, StageOp::Modulate}};
    for (const Case& c : cases) {
        Renderable r;
        r.pSkin = t->skins[0];
        r.color = c.color;
        r.updateVisuals();
        r.render();
        flush();
        // The flush after each render makes the last recorded draw the one of this case.
        const RecordingRenderDevice::Draw& draw = recorder->draws.back();
        EXPECT_EQ(draw.factor, c.color);
        EXPECT_EQ(draw.colorOp, c.colorOp);
        EXPECT_EQ(draw.alphaOp, c.alphaOp);
    }
}

TEST_F(SkinTest, UntexturedShapesKeepTheirColourAfterAWhiteSprite)
{
    const auto t = texture(16, 16);
    Renderable white;
    white.pSkin = t->skins[0];
    white.updateVisuals();
    white.render();
    // The white sprite has left both stage operations at SelectTexture, which for a shape without
    // a texture would ignore its colour.
    VertexBuffer shape(3);
    shape.setColor(0xFF112233, true);
    shape.draw(nullptr, VertexBuffer::TRIANGLE_LIST, 0, -1);
    flush();
    const RecordingRenderDevice::Draw& draw = recorder->draws.back();
    EXPECT_EQ(draw.texture, 0u);
    EXPECT_EQ(draw.factor, 0xFF112233u);
    EXPECT_EQ(draw.colorOp, StageOp::Modulate) << "the stage's white would hide the colour";
    EXPECT_EQ(draw.alphaOp, StageOp::Modulate);
    EXPECT_EQ(VertexBatch::instance().state.colorOp, StageOp::SelectTexture) << "the sprite's states stay";
}

// Sprites of one texture and colour share one device draw, already moved
// into the world; a change of texture or colour starts another.
TEST_F(SkinTest, SpritesOfOneTextureAndColourBatchIntoOneDraw)
{
    const auto a = texture(16, 16);
    const auto b = texture(16, 16);
    std::vector<std::unique_ptr<Renderable>> sprites;
    for (int i = 0; i < 100; ++i) {
        auto& r = sprites.emplace_back(std::make_unique<Renderable>());
        r->pSkin = a->skins[0];
        r->position = {float(i), 10, 0};
        r->updateVisuals();
        r->render();
    }
    flush();
    ASSERT_EQ(recorder->draws.size(), 1u);
    const RecordingRenderDevice::Draw& draw = recorder->draws[0];
    EXPECT_EQ(draw.primitive, Primitive::TriangleList);
    // Quads become lists of two triangles so that they can be joined in one draw: 100 sprites of 6
    // vertices, the last one starting at 594.
    ASSERT_EQ(draw.vertices.size(), 600u);
    EXPECT_EQ(draw.world, Matrix::identity());
    // The last sprite's first triangle: its top-left, top-right and
    // bottom-left corners.
    EXPECT_EQ(draw.vertices[594].x, 99 - 8);
    // The sprite is 16 high and centred on y 10, so its corners lie at 18 and 2.
    EXPECT_EQ(draw.vertices[594].y, 18);
    EXPECT_EQ(draw.vertices[596].y, 2);

    // Four more draws follow the first: texture a, texture b, a in green, and a in white. The
    // first and the last would match, but they are not joined across the draws between them.
    sprites[0]->render();
    sprites[1]->pSkin = b->skins[0];
    sprites[1]->render();
    sprites[2]->color = 0xFF00FF00;
    sprites[2]->render();
    sprites[3]->render();
    flush();
    EXPECT_EQ(recorder->draws.size(), 5u);
}

TEST_F(SkinTest, TiledSkinOfTwoQuadsJoinsThemSeamlessly)
{
    // The 254 + 46 layout of a 300-pixel image on 256-texel tiles.
    const auto left = texture(256, 256);
    const auto right = texture(256, 256);
    Quad* quads[2] = {new Quad, new Quad};
    quads[0]->pTexture = left.get();
    // The region runs from texel 1 to 255, which makes it 254 wide; the second, from 1 to 47, is
    // 46 wide.
    quads[0]->setRegion(1, 0, 100, 255);
    quads[1]->pTexture = right.get();
    quads[1]->setRegion(1, 0, 100, 47);
    left->skins.push_back(quads[0]);
    right->skins.push_back(quads[1]);
    TiledSkin tiled(2, 1);
    tiled.quads = {quads[0], quads[1]};
    tiled.layout();
    EXPECT_EQ(tiled.width, 300);
    EXPECT_EQ(tiled.height, 100);
    const VertexBuffer& v = tiled.vertexBuffer;
    EXPECT_EQ(v.pVertices[0].x, -150);
    // The seam is at -150 + 254 = 104, and the second quad's first vertex has exactly the same x,
    // so no gap opens. Its right edge is then 104 + 46 = 150.
    EXPECT_EQ(v.pVertices[1].x, 104);
    EXPECT_EQ(v.pVertices[4].x, 104);
    EXPECT_EQ(v.pVertices[5].x, 150);
    EXPECT_EQ(v.pVertices[2].y, -50);
    EXPECT_FLOAT_EQ(v.pVertices[5].u, 47.0f / 256);
}

}  // namespace
