/*
 * Fills vertex buffers for two kinds of strip centred on the origin: a tapering one made of vertex
 * pairs and a four-cornered one that scrolls. The source skin supplies the texture and its
 * coordinates, so it must be copied before a shape or length is set. Each change ends with an
 * upload of the buffer.
 */
#include "game/effects/StripSkin.h"

#include "engine/media/Texture.h"

#include <algorithm>

StripSkin::StripSkin(int pairs) : EffectSkin(2 * pairs), pairs(pairs)
{
}

void StripSkin::setSourceSkin(const Skin* source)
{
    copySource(source);
    for (int i = 0; i < pairs; ++i) {
        // The vertices all start at the origin; the strip has no extent until setShape() spreads
        // them.
        setVertex(2 * i, 0, 0, u0, v0);
        setVertex(2 * i + 1, 0, 0, u0, v1);
    }
    vertexBuffer.upload();
}

void StripSkin::setShape(float length, float leftWidth, float rightWidth)
{
    width = length;
    height = std::max(leftWidth, rightWidth);
    for (int i = 0; i < pairs; ++i) {
        // Pairs run from the right end to the left: five pairs on a length of 200 stand at 100,
        // 50, 0, -50 and -100. A single pair would divide by zero, hence the test.
        const float e = pairs > 1 ? float(i) / float(pairs - 1) : 0;
        const float x = length / 2 - length * e;
        const float h = rightWidth / 2 + (leftWidth / 2 - rightWidth / 2) * e;
        // World mapping repeats the texture at its own size along the strip; otherwise one span of
        // it is stretched over the whole length.
        const float u = bWorldUV ? (x - uvOrigin.x) / float(pTexture->width) : u1 + (u0 - u1) * e;
        vertexBuffer[2 * i] = {x, h, 0, vertexBuffer[2 * i].color, u, v0};
        vertexBuffer[2 * i + 1] = {x, -h, 0, vertexBuffer[2 * i + 1].color, u, v1};
    }
    vertexBuffer.upload();
}

StretchStripSkin::StretchStripSkin(const Skin* source, float scrollSpeed)
    : EffectSkin(4), scrollSpeed(scrollSpeed), source(source)
{
    copySource(source);
    setLength(0);
}

void StretchStripSkin::tick(double time, double dt)
{
    EffectSkin::tick(time, dt);
    for (int i = 0; i < 4; ++i)
        vertexBuffer[i].u += scrollSpeed * float(dt);
    vertexBuffer.upload();
}

void StretchStripSkin::setLength(float length)
{
    width = length;
    height = sourceHeight();
    const float xs[2] = {-length / 2, length / 2};
    for (int i = 0; i < 4; ++i) {
        const float x = xs[i % 2];
        const float y = i < 2 ? height / 2 : -height / 2;
        // The coordinates are computed afresh, so a new length also resets the scrolling done so
        // far.
        setVertex(i, x, y, (x - uvOrigin.x) / float(pTexture->width), i < 2 ? v0 : v1);
    }
    vertexBuffer.upload();
}
