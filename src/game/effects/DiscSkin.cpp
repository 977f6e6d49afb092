/*
 * Builds a textured disc as a triangle fan: vertex 0 is the centre and the other RIM + 1 vertices
 * go round the edge. build must run first, since it sets the radii and the texture coordinates;
 * wobble then moves only the rim positions, so the picture stretches with the edge.
 */
#include "game/effects/DiscSkin.h"

#include "engine/media/Renderable.h"
#include "engine/media/Texture.h"
#include "game/effects/EffectSupport.h"

#include <cmath>

namespace {

// The remainder gives the extra last rim vertex the very angle of the first, so the fan closes
// without a seam.
float rimAngle(int k)
{
    return effects::TWO_PI * float(k % DiscSkin::RIM) / float(DiscSkin::RIM);
}

}  // namespace

DiscSkin::DiscSkin() : EffectSkin(RIM + 2)
{
}

void DiscSkin::draw(Renderable* renderable)
{
    vertexBuffer[0].color = renderable->color;
    vertexBuffer.draw(pTexture, VertexBuffer::TRIANGLE_FAN, 0, -1);
}

void DiscSkin::build(const Skin* source)
{
    copySource(source);
    const int s = pTexture->scaleFactor > 0 ? pTexture->scaleFactor : 1;
    radiusX = float(region.width() / s / 2);
    radiusY = float(region.height() / s / 2);
    width = 2 * radiusX;
    height = 2 * radiusY;
    const float uMiddle = (u0 + u1) / 2;
    const float vMiddle = (v0 + v1) / 2;
    const float halfU = (u1 - u0) / 2;
    const float halfV = std::fabs(v1 - v0) / 2;
    setVertex(0, 0, 0, uMiddle, vMiddle);
    for (int k = 1; k <= RIM + 1; ++k) {
        const float a = rimAngle(k - 1);
        setVertex(k, 0, 0, uMiddle + halfU * std::cos(a), vMiddle + halfV * std::sin(a));
    }
    vertexBuffer.upload();
}

void DiscSkin::wobble(float phase)
{
    for (int k = 1; k <= RIM + 1; ++k) {
        const float a = rimAngle(k - 1);
        // The factor stays between 0.625 and 1.375. Both multiples of the angle are whole numbers,
        // so the five bulges and sixteen ripples meet where the rim closes.
        const float f = 1 + 0.25f * std::cos(phase + 5 * a) + 0.125f * std::cos(phase + 16 * a);
        vertexBuffer[k].x = radiusX * f * std::cos(a);
        vertexBuffer[k].y = radiusY * f * std::sin(a);
    }
    vertexBuffer.upload();
}
