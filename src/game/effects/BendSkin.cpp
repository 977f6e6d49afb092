/*
 * Bends a flat textured strip into a circular arc and maps points between both shapes. Size and
 * texture coordinates come from the source region, then applyBend places the vertex pairs from the
 * current bend. The point mappings use the same bend and radius as the vertices, so the formulas
 * must change together. The first setBend of a frame saves the old shape for lookups against the
 * previous frame.
 */
#include "game/effects/BendSkin.h"

#include "engine/base/EngineCore.h"
#include "engine/base/Lerp.h"
#include "engine/media/Texture.h"
#include "game/effects/EffectSupport.h"

#include <algorithm>
#include <cmath>

using namespace effects;

namespace {

constexpr float STRAIGHT = 0.001f;
constexpr float NO_WIDTH = 0.0001f;

}  // namespace

BendSkin::BendSkin() : EffectSkin(0)
{
}

// The strip never reaches further from its fixed -x end than its length and
// half its thickness, however it bends.
Vec3 BendSkin::getBoundsPoint()
{
    return centerOffset + Vec3(width + halfHeight, 0, 0);
}

Vec3 BendSkin::deformPoint(float x, float y, float z)
{
    return toBent(x, y, z, bend, radius);
}

Vec3 BendSkin::undeformPoint(float x, float y, float z)
{
    return toStraight(x, y, z, bend, radius);
}

Vec3 BendSkin::deformPointPrevious(float x, float y, float z)
{
    return toBent(x, y, z, prevBend, prevRadius);
}

Vec3 BendSkin::undeformPointPrevious(float x, float y, float z)
{
    // The saved shape belongs to the previous frame only if setBend ran in this one. Otherwise the
    // bend has not changed since, and the current shape serves.
    if (bendFrame == OXA_CORE->frameNumber)
        return toStraight(x, y, z, prevBend, prevRadius);
    return undeformPoint(x, y, z);
}

Vec3 BendSkin::toBent(float x, float y, float z, float withBend, float withRadius) const
{
    return bendPoint({x, y, z}, width, withBend, withRadius);
}

Vec3 BendSkin::bendPoint(const Vec3& point, float width, float withBend, float withRadius)
{
    if (std::fabs(withBend) < STRAIGHT || std::fabs(width) < NO_WIDTH)
        return point;
    const float halfWidth = width / 2;
    // The angle runs from -HALF_PI at the fixed end to withBend - HALF_PI at the other, round a
    // centre at (-halfWidth, withRadius).
    const float theta = (point.x + halfWidth) / (2 * halfWidth) * withBend - HALF_PI;
    const float d = withRadius - point.y;
    return {std::cos(theta) * d - halfWidth, withRadius + d * std::sin(theta), 0};
}

Vec3 BendSkin::toStraight(float x, float y, float z, float withBend, float withRadius) const
{
    if (std::fabs(withBend) < STRAIGHT)
        return {x, y, z};
    const float dy = y - withRadius;
    const float dx = x + halfWidth;
    const float r = std::sqrt(dx * dx + dy * dy);
    const float alpha = std::atan2(dy, dx);
    // A negative bend has a negative radius, so the centre lies on the -y side and the angles seen
    // from it start at HALF_PI instead of -HALF_PI. The distance r is positive either way, hence
    // the opposite sign in the y of the two returns.
    if (withBend >= 0)
        return {remap(-halfWidth, halfWidth, -HALF_PI, withBend - HALF_PI, alpha), withRadius - r, z};
    return {remap(-halfWidth, halfWidth, HALF_PI, withBend + HALF_PI, alpha), withRadius + r, z};
}

float BendSkin::along(int i) const
{
    // A single pair sits at 0, which avoids a division by zero.
    return numSegments > 1 ? float(i) / float(numSegments - 1) : 0;
}

void BendSkin::setSourceSkin(const Skin* frame)
{
    copySource(frame);
    updateVertices();
    setRegion(region.left, region.top, region.bottom, region.right);
}

void BendSkin::allocate()
{
    // The buffer is sized here only, so a new numSegments needs another call before additional
    // pairs can appear.
    vertexBuffer.setVertexCount(2 * numSegments);
    for (RenderVertex& vertex : vertexBuffer.pVertices)
        vertex = {0, 0, 0, 0xFFFFFFFF, 0, 0};
    updateVertices();
}

void BendSkin::updateVertices()
{
    if (!pTexture)
        return;
    const float textureWidth = float(pTexture->width);
    const float textureHeight = float(pTexture->height);
    if (bVertical) {
        // In a vertical source the strip's length runs along v, so width and height trade places.
        // The absolute value allows v0 and v1 in either order.
        width = std::fabs(v0 - v1) * textureHeight;
        height = (u1 - u0) * textureWidth;
    } else {
        width = (u1 - u0) * textureWidth;
        height = std::fabs(v0 - v1) * textureHeight;
    }
    // Limited by the buffer too, since numSegments may have been raised after the buffer was
    // allocated.
    const int count = std::min(numSegments, vertexBuffer.vertices / 2);
    for (int i = 0; i < count; ++i) {
        const float t = along(i);
        RenderVertex& upper = vertexBuffer[2 * i];
        RenderVertex& lower = vertexBuffer[2 * i + 1];
        if (bVertical) {
            upper.v = lower.v = v0 + (v1 - v0) * t;
            upper.u = u0;
            lower.u = u1;
        } else {
            // Pair 0 is the +x end and takes u1; the last pair is the fixed -x end and takes u0.
            upper.u = lower.u = u1 + (u0 - u1) * t;
            upper.v = v0;
            lower.v = v1;
        }
    }
    halfWidth = width / 2;
    halfHeight = height / 2;
    centerOffset = {-halfWidth, 0, 0};
    applyBend();
}

void BendSkin::applyBend()
{
    const int count = std::min(numSegments, vertexBuffer.vertices / 2);
    const bool bStraight = std::fabs(bend) < STRAIGHT;
    // The radius carries the sign of the bend and keeps the centre line's length: width 100 bent
    // by 0.5 gives 200. A straight strip leaves the old radius, which the mappings then ignore.
    if (!bStraight)
        radius = width / bend;
    for (int i = 0; i < count; ++i) {
        const float t = along(i);
        RenderVertex& upper = vertexBuffer[2 * i];
        RenderVertex& lower = vertexBuffer[2 * i + 1];
        if (bStraight) {
            const float x = halfWidth - 2 * halfWidth * t;
            upper.x = lower.x = x;
            upper.y = halfHeight;
            lower.y = -halfHeight;
            continue;
        }
        // With t = 0 at the +x end, the angle starts at bend - HALF_PI and falls to -HALF_PI at
        // the fixed end.
        const float theta = bend * (1 - t) - HALF_PI;
        upper.x = (radius - halfHeight) * std::cos(theta) - halfWidth;
        upper.y = radius + (radius - halfHeight) * std::sin(theta);
        lower.x = (radius + halfHeight) * std::cos(theta) - halfWidth;
        lower.y = radius + (radius + halfHeight) * std::sin(theta);
    }
    vertexBuffer.upload();
}

void BendSkin::setBend(float angle)
{
    if (std::fabs(angle) < STRAIGHT)
        angle = 0;
    // Saved once per frame, before the early return below, so that later calls in the same frame
    // cannot overwrite the previous shape.
    if (bendFrame < OXA_CORE->frameNumber) {
        bendFrame = OXA_CORE->frameNumber;
        prevBend = bend;
        prevRadius = radius;
    }
    if (angle == bend)
        return;
    bend = angle;
    applyBend();
}

void BendSkin::setAnchor(int keypad)
{
    static constexpr int COLUMN[10] = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1};
    static constexpr int ROW[10] = {0, -1, -1, -1, 0, 0, 0, 1, 1, 1};
    // Keys outside 1 to 9 fall back to the centre, as 5 does. Key 7 gives (-halfWidth, halfHeight)
    // before bending. The origin is computed from the present bend and is not updated by setBend,
    // so set the bend first.
    const int key = keypad >= 1 && keypad <= 9 ? keypad : 0;
    origin = deformPoint(float(COLUMN[key]) * halfWidth, float(ROW[key]) * halfHeight, 0);
}
