/*
 * Lays out a ring as vertex pairs, one vertex on each radius; build sets the texture coordinates,
 * and setRadii moves the positions and uploads them.
 */
#include "game/effects/RingSkin.h"

#include "game/effects/EffectSupport.h"

#include <algorithm>
#include <cmath>

// One pair more than there are segments: 8 segments take 9 pairs, or 18 vertices. The closing pair
// shares the first one's place but needs its own u.
RingSkin::RingSkin(int segments) : EffectSkin(2 * segments + 2), segments(segments)
{
}

void RingSkin::build(const Skin* source, float repeat)
{
    copySource(source);
    for (int j = 0; j <= segments; ++j) {
        const float u = repeat * float(j) / float(segments);
        setVertex(2 * j, 0, 0, u, v0);
        setVertex(2 * j + 1, 0, 0, u, v1);
    }
    setRadii(0, 0);
}

void RingSkin::setRadii(float first, float second)
{
    for (int j = 0; j <= segments; ++j) {
        // The closing pair lies exactly on the first.
        const Vec3 d = effects::direction(effects::TWO_PI * float(j % segments) / float(segments));
        vertexBuffer[2 * j].x = first * d.x;
        vertexBuffer[2 * j].y = first * d.y;
        vertexBuffer[2 * j + 1].x = second * d.x;
        vertexBuffer[2 * j + 1].y = second * d.y;
    }
    width = height = 2 * std::max(first, second);
    vertexBuffer.upload();
}
