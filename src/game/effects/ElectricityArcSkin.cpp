/*
 * Draws an arc as a ribbon with two vertices, upper and lower, for each knot. setSourceSkin comes
 * first and supplies the texture and starting phases; setArc then lays the knots out for a length
 * and sets how far each may swing. tick turns the phases, writes the final positions and uploads
 * the buffer, so a change made by setArc is uploaded with the next tick.
 */
#include "game/effects/ElectricityArcSkin.h"

#include "engine/base/EngineCore.h"
#include "engine/base/ErrorManager.h"
#include "game/effects/EffectSupport.h"

#include <algorithm>
#include <cmath>

using namespace effects;

namespace {

// Two full cycles a second.
constexpr float WAVE_SPEED = 4 * PI;
// Jittering knots turn between one and four times a second, in either direction.
constexpr float MIN_JITTER_SPEED = TWO_PI;
constexpr float JITTER_SPEED_RANGE = 6 * PI;

}  // namespace

ElectricityArcSkin::ElectricityArcSkin(int32_t mode, int32_t numKnots)
    : EffectSkin(0), mode(mode), numKnots(numKnots)
{
    // The knots live in an array of fixed size, so a larger count would run past its end.
    if (numKnots > MAXKNOTS)
        assertionFailed(u"Assertion failed.", "numKnots <= MAXKNOTS", "ElectricityArcSkin::ElectricityArcSkin",
                        __FILE__, __LINE__);
    vertexBuffer.setVertexCount(2 * std::max(numKnots, 0));
}

float ElectricityArcSkin::along(int i) const
{
    // A lone knot counts as the start, which avoids a division by zero.
    return numKnots > 1 ? float(i) / float(numKnots - 1) : 0;
}

void ElectricityArcSkin::updateVertices()
{
    for (int i = 0; i < numKnots; ++i) {
        // The -1 values are placeholders: setArc replaces x and u, and tick replaces y and u.
        vertexBuffer[2 * i] = {-1, -1, 0, 0xFFFFFFFF, -1, v0};
        vertexBuffer[2 * i + 1] = {-1, -1, 0, 0xFFFFFFFF, -1, v1};
        Knot& knot = knots[size_t(i)];
        if (mode == JITTER) {
            knot.phase = TWO_PI * randomUnit();
            const float sign = (oxaRandom() & 1) ? 1.0f : -1.0f;
            knot.phaseSpeed = sign * (MIN_JITTER_SPEED + JITTER_SPEED_RANGE * randomUnit());
        } else if (mode == WAVE) {
            knot.phase = TWO_PI * along(i);
            knot.phaseSpeed = WAVE_SPEED;
        }
    }
}

void ElectricityArcSkin::setSourceSkin(const Skin* frame)
{
    // The pointer is kept, not the sizes: setArc and tick read the frame's width and height later,
    // so the frame must outlive its use here.
    source = frame;
    copySource(frame);
    updateVertices();
    setRegion(region.left, region.top, region.bottom, region.right);
    height = frame->height;
}

void ElectricityArcSkin::setArc(float length, float amplitudeFactor, float bowFactor)
{
    length = std::max(length, 0.0f);
    width = length;
    const float sourceWidth = source ? source->width : 0;
    // The texture repeats instead of stretching: with u from 0 to 1, a source 64 wide and a length
    // of 128 give uEnd = 2. Knot 0 takes uEnd and the last knot u0.
    const float uEnd = sourceWidth != 0 ? u0 + (u1 - u0) * length / sourceWidth : u0;
    for (int i = 0; i < numKnots; ++i) {
        Knot& knot = knots[size_t(i)];
        const float t = along(i);
        // Zero at both ends and 1 in the middle, so the swing and the bow leave the arc's ends in
        // place.
        const float s = std::sin(PI * t);
        knot.amplitude = amplitudeFactor * (length / float(numKnots)) * s;
        // Jitter keeps an eighth to a quarter of the swing, drawn anew at each call.
        if (mode == JITTER)
            knot.amplitude *= 0.125f + 0.125f * randomUnit();
        else if (mode == STRAIGHT)
            knot.amplitude = 0;
        knot.x = length / 2 - length * t;
        // At the middle a length of 80 with a bow factor of 1 gives -10.
        knot.bow = -0.125f * length * bowFactor * s;
        knot.u = uEnd + (u0 - uEnd) * t;
        for (int edge = 0; edge < 2; ++edge) {
            vertexBuffer[2 * i + edge].x = knot.x;
            vertexBuffer[2 * i + edge].u = knot.u;
        }
    }
}

void ElectricityArcSkin::tick(double time, double dt)
{
    EffectSkin::tick(time, dt);
    const float sourceHeight = source ? source->height : 0;
    for (int i = 0; i < numKnots; ++i) {
        Knot& knot = knots[size_t(i)];
        // A taper of 0 keeps the full width throughout; a taper of 1 narrows the ribbon to nothing
        // at its ends.
        const float half = widthScale * sourceHeight / 2 * (taper * std::sin(PI * along(i)) + 1 - taper);
        knot.phase += knot.phaseSpeed * float(dt);
        const float y = std::sin(knot.phase) * knot.amplitude + knot.bow;
        RenderVertex& upper = vertexBuffer[2 * i];
        RenderVertex& lower = vertexBuffer[2 * i + 1];
        // Moving x by the cosine and y by the sine makes the knot circle; in the other modes x
        // stays as setArc left it.
        if (mode == JITTER)
            upper.x = lower.x = std::cos(knot.phase) * knot.amplitude + knot.x;
        upper.y = y + half;
        lower.y = y - half;
        upper.u = lower.u = knot.u + uOffset;
    }
    vertexBuffer.upload();
}
