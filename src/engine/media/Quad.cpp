/*
 * Builds the four vertices of a textured rectangle centred on the origin. Texture coordinates must
 * be in place first: setRegion() derives them and then the size, and setSize() writes both into
 * the vertex buffer. setHorizontalCrop() moves only the left and right edges, and needs
 * setSourceRightAnchor() to have run.
 */
#include "engine/media/Quad.h"

#include "engine/base/ErrorManager.h"
#include "engine/media/Renderable.h"
#include "engine/media/Texture.h"

#include <algorithm>
#include <cmath>

OXA_REGISTER_CLASS(Quad, Skin);

Quad::Quad()
{
    vertexBuffer.setVertexCount(4);
}

void Quad::draw(Renderable* renderable)
{
    vertexBuffer[0].color = renderable->color;
    vertexBuffer.draw(pTexture, VertexBuffer::TRIANGLE_STRIP, 0, -1);
}

void Quad::updateVertices()
{
    OXA_ASSERT(pTexture != nullptr);
    // A region from u 0.25 to 0.75 of a 256-texel texture is 128 wide. The height takes fabs
    // because v may run either way.
    setSize((u1 - u0) * float(pTexture->width), std::fabs(v0 - v1) * float(pTexture->height));
}

void Quad::setRegion(int left, int top, int bottom, int right)
{
    OXA_ASSERT(pTexture != nullptr);
    region = {left, top, bottom, right};
    const Texture::UVRect uv = pTexture->getUVRect(region);
    u0 = uv.u0;
    v0 = uv.v0;
    u1 = uv.u1;
    v1 = uv.v1;
    updateVertices();
}

void Quad::setSize(float w, float h)
{
    width = w;
    height = h;
    const float xs[4] = {-w / 2, w / 2, -w / 2, w / 2};
    const float ys[4] = {h / 2, h / 2, -h / 2, -h / 2};
    const float us[4] = {u0, u1, u0, u1};
    const float vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        RenderVertex& vertex = vertexBuffer[i];
        vertex = {xs[i], ys[i], 0, 0xFFFFFFFF, us[i], vs[i]};
        if (bWorldUV) {
            vertex.u = (xs[i] - uvOrigin.x) / float(pTexture->width);
            vertex.v = (-ys[i] - uvOrigin.y) / float(pTexture->height);
        }
    }
    vertexBuffer.upload();
}

void Quad::setSourceRightAnchor(const Quad& from)
{
    // Only the pointer is kept, so the source must outlive the cropping, which reads its width
    // again each time.
    source = &from;
    pTexture = from.pTexture;
    region = from.region;
    u0 = from.u0;
    v0 = from.v0;
    u1 = from.u1;
    v1 = from.v1;
    setSize(from.width, from.height);
    setAlignment(6);
}

void Quad::setHorizontalCrop(float left, float right)
{
    OXA_ASSERT(source != nullptr);
    const float w = source->width;
    if (w <= 0)
        return;
    const float a = std::clamp(left, 0.0f, w);
    // The left crop wins: with a width of 100, crops of 30 and 80 become 30 and 70, and both edges
    // meet at x = -20.
    const float b = std::clamp(right, 0.0f, w - a);
    const float xLeft = -w / 2 + a;
    const float xRight = w / 2 - b;
    const float uLeft = u0 + (u1 - u0) * a / w;
    const float uRight = u1 - (u1 - u0) * b / w;
    const float xs[4] = {xLeft, xRight, xLeft, xRight};
    const float us[4] = {uLeft, uRight, uLeft, uRight};
    for (int i = 0; i < 4; ++i) {
        vertexBuffer[i].x = xs[i];
        vertexBuffer[i].u = us[i];
    }
    vertexBuffer.upload();
}
