/*
 * Throws out burning balls that fly on arcs and shed puffs. The burst's constructor rolls each
 * ball's angle, speed, size and rate once and adds it as a child; from then on each trail runs by
 * itself, moving every tick and emitting smoke and flame into its two layers at a fixed interval.
 * The puffs live in those layers, so a trail outlasts its own burning until both are empty.
 */
#include "game/effects/FireballBurst.h"

#include "engine/base/Interval.h"
#include "engine/base/StringUtil.h"
#include "game/effects/DebrisBurst.h"

#include <array>
#include <cmath>

using namespace effects;

namespace {

constexpr float GRAVITY = 256;
constexpr float PUFF_SPREAD = PI / 4;
constexpr float SMOKE_DISTANCE = 50;
constexpr float FLAME_DISTANCE = 1;
constexpr double FLAME_RATE_FACTOR = 4;

constexpr std::array<FireballTrail::Colors, 7> SCHEMES = {{
    {0xFFFFFFFF, 0x00FFFF80, 0xFF606060, 0xFFCCCCCC},
    {0xFFFF8080, 0x00FFFF80, 0xFFFFFF00, 0xFF800000},
    {0xFFFFFFFF, 0x00FF0000, 0xFFFF0000, 0xFFFFFF00},
    {0xFFFFFFFF, 0x00FFFFFF, 0xFFFF4000, 0xFFCC0000},
    {0xFFFFFFFF, 0x00FFFFFF, 0xFF0040FF, 0xFF0000FF},
    {0xFFFFFFFF, 0x00FFFFFF, 0xFFFF00FF, 0xFF8000FF},
    {0xFFFFFFFF, 0x00FFFFFF, 0xFF00FF00, 0xFF00FF00},
}};

uint32_t colorAt(uint32_t from, uint32_t to, float p)
{
    uint32_t result = 0;
    lerpColor(result, from, to, p);
    return result;
}

}  // namespace

// The lower bound is tested before the cast to size_t, which would turn a negative scheme into a
// huge index.
FireballTrail::Colors FireballBurst::colorsOfScheme(int scheme)
{
    // No caller asks for another scheme; the first stands in for them.
    return scheme >= 0 && scheme < int(SCHEMES.size()) ? SCHEMES[size_t(scheme)] : SCHEMES[0];
}

FireballBurst::FireballBurst(const FrameList& debris, int count, const Vec3& at, const Spray& spray, int scheme,
                             double rate, double leadTime)
{
    const FireballTrail::Colors colors = colorsOfScheme(scheme);
    for (int i = 0; i < count; ++i) {
        // Faster, larger fireballs also burn out sooner.
        const float r = randomUnit();
        // Squaring r crowds the results towards 1: r = 0.5 gives 0.8125, and the range is 0.25 to
        // 1. At 1 the ball gets speedA, sizeB and the full rate; at 0.25 its rate is 0.4375 of the
        // full one.
        const float f = 1 - 0.75f * r * r;
        const float angle = spray.angle + spray.spread * (randomUnit() - 0.5f);
        const float speed = spray.speedB + (spray.speedA - spray.speedB) * f;
        const float size = spray.sizeA + (spray.sizeB - spray.sizeA) * f;
        const double trailRate = rate * (0.25 + 0.75 * double(f));
        addChild(new FireballTrail(at, angle, speed, size, colors, trailRate, leadTime));
        if (!debris.isEmpty())
            addChild(new DebrisPiece(debris, at, angle, speed, size, true, trailRate, leadTime));
    }
}

FireballTrail::FireballTrail(const Vec3& at, float angle, float speed, float size, const Colors& colors,
                             double rate, double leadTime)
    : smokeLayer(new OxaBase), explosionLayer(new OxaBase), velocity(direction(angle) * speed), rate(rate),
      size(size), colors(colors)
{
    addChild(smokeLayer);
    addChild(explosionLayer);
    // The lead is a straight step without gravity. Both positions start equal so that the first
    // heading comes from the first real move.
    position = previousPosition = at + velocity * float(leadTime);
}

void FireballTrail::tick(double time, double dt)
{
    OxaBase::tick(time, dt);
    const float p = float(rate * timeInState);
    if (p > 1) {
        if (!smokeLayer->firstChild && !explosionLayer->firstChild)
            bDead = true;
        return;
    }
    // The step is a share of the ball's life, not seconds, so speed and gravity count per
    // lifetime: a rate of 2 and a dt of 0.05 give 0.1. Balls of different rates thus follow the
    // same kind of arc, only faster or slower.
    const float s = float(dt * rate);
    velocity.y -= GRAVITY * s;
    position = position + velocity * s;
    // Must be read before previousPosition is overwritten, or the difference would be zero.
    const float heading = std::atan2(position.y - previousPosition.y, position.x - previousPosition.x);
    previousPosition = position;
    if (intervalElapsed(emissionTimer, dt, emissionInterval)) {
        emit(p, heading);
    }
}

void FireballTrail::emit(float p, float heading)
{
    const float t2 = p * p;
    // Falls from size * (2 * size + 2) to 2 * size with the square of p, so slowly at first: for
    // size 1 it is 4 at the start, 3.5 at p = 0.5 and 2 at the end.
    const float smokeSize = size * (2 * size + 2 + (2 - (2 * size + 2)) * t2);
    // Smoke leaves backwards, swaying by up to size radians to either side.
    const float smokeAngle = heading + PI + size * std::cos(8 * float(timeInState));
    smokeLayer->addChild(new SmokeBurst(1, position, {SMOKE_DISTANCE, SMOKE_DISTANCE, smokeAngle, PUFF_SPREAD},
                                        smokeSize, smokeSize, colorAt(colors.smokeStart, colors.smokeEnd, p), rate,
                                        rate));
    // The newest flame draws beneath the older ones.
    const float flameSize = size * (size + 1 + (0.5f - (size + 1)) * t2);
    const double flameRate = FLAME_RATE_FACTOR * rate;
    explosionLayer->prependChild(new ExplosionBurst(1, position,
                                                    {FLAME_DISTANCE, FLAME_DISTANCE, heading + PI, PUFF_SPREAD},
                                                    flameSize, flameSize,
                                                    colorAt(colors.explosionStart, colors.explosionEnd, p),
                                                    flameRate, flameRate));
}
