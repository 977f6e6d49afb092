/*
 * Builds a nine-slice frame as three horizontal strips of eight vertices, one strip per row of
 * cells. Borders fix the inner texture lines and the size fixes the outer edges; setSize combines
 * both into vertices and uploads them, while draw only sets the colour and picks the strips.
 */
#include "game/effects/FrameSkin.h"

#include "engine/media/Renderable.h"
#include "engine/media/Texture.h"

namespace {

constexpr int STRIP = 8;

}  // namespace

FrameSkin::FrameSkin(const Skin* source) : EffectSkin(3 * STRIP), source(source)
{
    copySource(source);
    // With no borders yet, the inner texture lines lie on the outer ones and the middle cell
    // covers the whole source. They must be set before setSize reads them.
    uLeft = u0;
    vTop = v0;
    uRight = u1;
    vBottom = v1;
    setSize(0, 0);
}

void FrameSkin::draw(Renderable* renderable)
{
    vertexBuffer[0].color = renderable->color;
    // Without top and bottom borders the outer strips have no height, so only the middle one is
    // drawn.
    const bool bAll = borderTop != 0 || borderBottom != 0;
    for (int strip = bAll ? 0 : 1; strip < (bAll ? 3 : 2); ++strip)
        vertexBuffer.draw(pTexture, VertexBuffer::TRIANGLE_STRIP, strip * STRIP, STRIP);
}

void FrameSkin::setBorders(int32_t left, int32_t top, int32_t bottom, int32_t right)
{
    borderLeft = left;
    borderTop = top;
    borderBottom = bottom;
    borderRight = right;
    const float s = float(pTexture->scaleFactor);
    const float textureWidth = float(pTexture->width);
    const float textureHeight = float(pTexture->height);
    uLeft = (float(region.left) + s * float(left)) / textureWidth;
    uRight = (float(region.right) - s * float(right)) / textureWidth;
    vTop = (float(region.top) + s * float(top)) / textureHeight;
    vBottom = (float(region.bottom) - s * float(bottom)) / textureHeight;
    // This puts the frame back to the source's size, so a caller that wants another size calls
    // setSize after setBorders.
    setSize(0, 0);
}

void FrameSkin::setSize(float w, float h)
{
    width = w > 0 ? w : sourceWidth();
    height = h > 0 ? h : sourceHeight();
    // A width of 100 with borders 10 left and 20 right gives -50, -40, 30 and 50.
    const float xs[4] = {-width / 2, -width / 2 + float(borderLeft), width / 2 - float(borderRight), width / 2};
    const float us[4] = {u0, uLeft, uRight, u1};
    const float ys[4] = {height / 2, height / 2 - float(borderTop), -height / 2 + float(borderBottom), -height / 2};
    const float vs[4] = {v0, vTop, vBottom, v1};
    const uint32_t tint = vertexBuffer[0].color;
    // Strip 0 joins rows 0 and 1, strip 1 rows 1 and 2, strip 2 rows 2 and 3.
    for (int strip = 0; strip < 3; ++strip) {
        for (int column = 0; column < 4; ++column) {
            for (int edge = 0; edge < 2; ++edge) {
                const int row = strip + edge;
                setVertex(strip * STRIP + 2 * column + edge, xs[column], ys[row], us[column], vs[row]);
            }
        }
    }
    // The loop rewrites vertex 0, where draw keeps the colour, so the saved one is put back before
    // the upload.
    vertexBuffer[0].color = tint;
    vertexBuffer.upload();
}
