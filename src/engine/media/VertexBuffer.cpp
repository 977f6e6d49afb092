/*
 * Holds vertices in memory and hands ranges of them to the vertex batch, together with the state
 * they need. A draw settles the texture first, then puts vertex 0's colour into the batch as
 * factor, adds the vertices and restores the stage operations it changed. Textured draws may be
 * followed by debug overlays, which come back through draw without a texture and so cannot start
 * overlays of their own.
 */
#include "engine/media/VertexBuffer.h"

#include "engine/base/ErrorManager.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/Texture.h"
#include "engine/media/VertexBatch.h"

OXA_REGISTER_CLASS(VertexBuffer, OxaBase);

namespace {

constexpr int DEBUG_OUTLINE = 0x08;
constexpr int DEBUG_HIGHLIGHT = 0x40;
// A quarter-opaque white: alpha 0x40 is 64 of 255.
constexpr uint32_t HIGHLIGHT_COLOR = 0x40FFFFFF;

// By stored type number.
constexpr Primitive PRIMITIVES[] = {Primitive::PointList,     Primitive::LineList,      Primitive::LineStrip,
                                    Primitive::TriangleList, Primitive::TriangleStrip, Primitive::TriangleFan};

// Without a texture the stage reads opaque white, so selecting the texture
// (what a white renderable leaves behind) would draw a shape white whatever
// its colour.
StageOp showsFactor(StageOp op)
{
    return op == StageOp::SelectTexture ? StageOp::Modulate : op;
}

// Texture coordinates inside the image: an atlas page can show them.
bool staysInside(const RenderVertex* vertices, int count, const Texture::UVRect& image)
{
    for (int i = 0; i < count; ++i) {
        const RenderVertex& v = vertices[i];
        // Written as a negated test so that a NaN coordinate also counts as outside.
        if (!(v.u >= image.u0 && v.u <= image.u1 && v.v >= image.v0 && v.v <= image.v1))
            return false;
    }
    return true;
}

}  // namespace

VertexBuffer::VertexBuffer(int count)
{
    setVertexCount(count);
}

void VertexBuffer::setVertexCount(int count)
{
    if (count == vertices)
        return;
    vertices = count;
    pVertices.assign(size_t(count > 0 ? count : 0), RenderVertex{});
}

void VertexBuffer::upload()
{
    if (vertices > 0)
        ++OXA_MEDIA->frameStatistics.vertexBufferWrites;
}

void VertexBuffer::setColor(uint32_t argb, bool bAll)
{
    pVertices[0].color = argb;
    if (!bAll)
        return;
    for (RenderVertex& vertex : pVertices)
        vertex.color = argb;
    upload();
}

void VertexBuffer::draw(Texture* texture, int type, int first, int count)
{
    if (vertices == 0)
        return;
    if (count < 0)
        count = vertices - first;
    OXA_ASSERT(first >= 0 && first + count <= vertices);
    OXA_MEDIA->frameStatistics.verticesDrawn += count;
    if (type < POINT_LIST || type > TRIANGLE_FAN)
        OXA_FATAL(u"Unknown primitive type %d", type);
    const Primitive primitive = PRIMITIVES[type];

    OxaGraphics& graphics = *OXA_MEDIA->pOxaGraphics;
    VertexBatch& batch = VertexBatch::instance();
    if (texture) {
        // A picture that runs past its image needs a texture of its own.
        if (texture->isPacked() && !staysInside(&pVertices[size_t(first)], count, texture->packedImageUV()))
            texture->leaveAtlas();
        // Bound after the check above, since the texture may just have left its atlas page.
        texture->bind();
    } else {
        batch.state.texture = 0;
        batch.clearTexturePlacement();
    }
    const bool bBlendOff = texture && !texture->bHasAlpha;
    if (bBlendOff)
        batch.state.bAlphaBlend = false;
    // Taken after blending is settled; the stage operations are put back from it below, while the
    // factor stays as this draw sets it.
    const DrawState kept = batch.state;
    if (!graphics.bSilhouetteMode) {
        // The tint comes from vertex 0 of the whole buffer, even when first is greater than 0. In
        // silhouette mode the factor and operations are left alone.
        batch.state.factor = pVertices[0].color;
        if (!texture) {
            batch.state.colorOp = showsFactor(kept.colorOp);
            batch.state.alphaOp = showsFactor(kept.alphaOp);
        }
    }
    batch.add(graphics.device(), primitive, &pVertices[size_t(first)], count);
    batch.state.colorOp = kept.colorOp;
    batch.state.alphaOp = kept.alphaOp;

    if (!texture)
        return;
    if (bBlendOff)
        batch.state.bAlphaBlend = true;
    drawOverlays(type, first, count);
}

void VertexBuffer::drawOverlays(int type, int first, int count)
{
    const int debugLevel = OXA_MEDIA->debugLevel;
    if (debugLevel & DEBUG_HIGHLIGHT) {
        const uint32_t kept = pVertices[0].color;
        // The batch has copied the vertices of the textured draw already, so recolouring them here
        // changes the overlay alone.
        setColor(HIGHLIGHT_COLOR, true);
        draw(nullptr, type, first, count);
        setColor(kept, true);
        // Each setColor with bAll counts one write through upload; the two are taken back so that
        // the overlay does not show in the statistics.
        OXA_MEDIA->frameStatistics.vertexBufferWrites -= 2;
    }
    if (debugLevel & DEBUG_OUTLINE)
        draw(nullptr, LINE_STRIP, first, count);
}
