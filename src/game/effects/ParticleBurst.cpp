/*
 * Throws particles out of a point and flies each one to an end fixed at creation. The random draws
 * are all made while a burst and its particles are constructed; after that a particle moves by its
 * progress alone, eased from start to end, and spinning ones also add up a turn. Each particle's
 * tick asks live first and leaves the sprite as it was once its life is over. A burst holds its
 * particles as children and dies when a tick finds it without one.
 */
#include "game/effects/ParticleBurst.h"

#include "engine/base/StringUtil.h"

#include <cmath>

using namespace effects;

namespace {

constexpr float SPIN_PER_PROGRESS = 4;
constexpr float GLINT_SCALE = 1.5f;
constexpr float VENT_CIRCLE = 20;
// A puff burns yellow, then red, then grey.
constexpr uint32_t PUFF_YELLOW = 0xFFFFFF00;
constexpr uint32_t PUFF_RED = 0xFFFF0000;
constexpr uint32_t PUFF_GREY = 0xFF404040;
constexpr float PUFF_BURN = 0.25f;

float between(float a, float b, float r)
{
    return a + (b - a) * r;
}

double between(double a, double b, float r)
{
    return a + (b - a) * double(r);
}

Vec3 thrownTo(const Vec3& at, const ConeThrow& thrown)
{
    return at + direction(thrown.direction) * thrown.distance;
}

// Particles of one rate and colour, each flying to its own throw.
template <class P>
void throwInCone(ParticleBurst& burst, int count, const Vec3& at, const Cone& cone, uint32_t color, double rate)
{
    for (int i = 0; i < count; ++i) {
        const ConeThrow thrown = ConeThrow::draw(cone.angle, cone.spread, cone.minDistance, cone.maxDistance);
        auto* particle = new P(at, thrownTo(at, thrown), rate);
        particle->color = color;
        burst.addChild(particle);
    }
}

}  // namespace

// One draw u, from -1 to 1, sets both the direction and the shortening, so the throws of a narrow
// cone fill a rounded front: u = 0 keeps the full distance, and the cone's edges get none. With a
// spread of PI / 2 and u = 0.5 the direction is angle + PI / 8 and the distance is multiplied by
// cos(PI / 4), about 0.71. A full circle has no edges, so its distances stay as drawn.
ConeThrow ConeThrow::draw(float angle, float spread, float minDistance, float maxDistance)
{
    const float u = 2 * randomUnit() - 1;
    ConeThrow thrown{angle + u * spread / 2, between(minDistance, maxDistance, randomUnit())};
    if (spread < TWO_PI)
        thrown.distance *= std::cos(u * HALF_PI);
    return thrown;
}

ParticleBurst::ParticleBurst(int count, const Vec3& at, const Cone& cone, float minScale, float maxScale,
                             uint32_t color, const FrameList& frames, double minRate, double maxRate)
{
    // Each draw has its own statement, which fixes their order: throw, rate, size, then rotation.
    // Merging them into one argument list would leave that order open.
    for (int i = 0; i < count; ++i) {
        const ConeThrow thrown = ConeThrow::draw(cone.angle, cone.spread, cone.minDistance, cone.maxDistance);
        const double rate = between(minRate, maxRate, randomUnit());
        const float size = between(minScale, maxScale, randomUnit());
        auto* particle = new BurstParticle(frames, at, thrownTo(at, thrown), rate);
        particle->scale = {size, size, 1};
        particle->rotation = {0, 0, TWO_PI * randomUnit()};
        particle->color = color;
        // The particle's constructor updated the transform before scale and rotation were set
        // here, so it has to be done again.
        particle->updateVisuals();
        addChild(particle);
    }
}

void ParticleBurst::tick(double time, double dt)
{
    OxaBase::tick(time, dt);
    // Checked after the base tick. A burst made with a count of 0 ends here on its first tick.
    if (!firstChild)
        bDead = true;
}

ExplosionBurst::ExplosionBurst(int count, const Vec3& at, const Cone& cone, float minScale, float maxScale,
                               uint32_t color, double minRate, double maxRate)
    : ParticleBurst(count, at, cone, minScale, maxScale, color, FrameList(u"explosion"), minRate, maxRate)
{
}

SmokeBurst::SmokeBurst(int count, const Vec3& at, const Cone& cone, float minScale, float maxScale, uint32_t color,
                       double minRate, double maxRate)
    : ParticleBurst(count, at, cone, minScale, maxScale, color, FrameList(u"smoke"), minRate, maxRate)
{
}

GlintBurst::GlintBurst(int count, const Vec3& at, const Cone& cone, uint32_t color, double rate)
{
    throwInCone<GlintParticle>(*this, count, at, cone, color, rate);
}

VentBurst::VentBurst(int count, const Vec3& at, const Cone& cone, uint32_t color, double rate)
{
    throwInCone<VentParticle>(*this, count, at, cone, color, rate);
}

SmokePuffBurst::SmokePuffBurst(int, const Vec3& at, const Cone& cone, float minScale, float maxScale,
                               double minRate, double maxRate)
{
    // Drawn evenly over the cone, without the shortening towards the edges that ConeThrow applies.
    // The same angle also turns the sprite, so the puff lies along its flight.
    const float angle = cone.angle + cone.spread / 2 * (2 * randomUnit() - 1);
    const float distance = between(cone.minDistance, cone.maxDistance, randomUnit());
    const double rate = between(minRate, maxRate, randomUnit());
    const float size = between(minScale, maxScale, randomUnit());
    addChild(new SmokePuff(at, at + direction(angle) * distance, size, angle, rate));
}

BurstParticle::BurstParticle(const FrameList& frames, const Vec3& start, const Vec3& end, double rate)
    : Particle(rate), frames(frames), start(start), end(end)
{
    pSkin = frames.atProgress(0);
    position = start;
    updateVisuals();
}

void BurstParticle::tick(double time, double dt)
{
    if (!live(time, dt))
        return;
    const float p = progress();
    pSkin = frames.atProgress(p);
    position = Vec3::interpolate(start, end, p, CURVE_QUADRATIC_OUT);
    updateVisuals();
}

SpinningParticle::SpinningParticle(const std::u16string& skin, const Vec3& start, const Vec3& end, double rate)
    : Particle(rate), start(start), end(end), spin(TWO_PI * randomUnit())
{
    pSkin = findSkin(skin);
    position = start;
    updateVisuals();
}

GlintParticle::GlintParticle(const Vec3& start, const Vec3& end, double rate)
    : SpinningParticle(u"glint:0", start, end, rate)
{
}

void SpinningParticle::tick(double time, double dt)
{
    if (!live(time, dt))
        return;
    // rate * dt is the progress made in this tick, so a particle turns about 4 radians over its
    // whole life whether that life is long or short.
    spin += SPIN_PER_PROGRESS * float(rate * dt);
    shapeAt(progress());
}

void GlintParticle::shapeAt(float p)
{
    // Shrinks slowly at first and reaches nothing as life ends: 1.5 at p = 0, 1.125 at p = 0.5, 0
    // at p = 1. The null skin below keeps the one the constructor found.
    const float size = GLINT_SCALE * (1 - p * p);
    place(nullptr, Vec3::interpolate(start, end, p, CURVE_QUADRATIC_OUT), spin, size, size);
}

VentParticle::VentParticle(const Vec3& start, const Vec3& end, double rate)
    : SpinningParticle(u"particleVent:0", start, end, rate)
{
}

void VentParticle::shapeAt(float p)
{
    const float size = 1 - p * p;
    // The circle's radius grows with progress, 10 at p = 0.5 and 20 at the end, so the sprite
    // leaves its start without a jump. The spin steers only this offset; the rotation passed below
    // stays 0.
    const Vec3 circling = direction(spin) * (VENT_CIRCLE * p);
    place(nullptr, Vec3::interpolate(start, end, p, CURVE_QUADRATIC_OUT) + circling, 0, size, size);
}

SmokePuff::SmokePuff(const Vec3& start, const Vec3& end, float baseScale, float angle, double rate)
    : Particle(rate), frames(u"smoke"), start(start), end(end), baseScale(baseScale)
{
    place(frames.atProgress(0), start, angle, baseScale, baseScale);
}

void SmokePuff::tick(double time, double dt)
{
    if (!live(time, dt))
        return;
    const float p = progress();
    // Each stretch is rescaled to run from 0 to 1, and both meet at red when p = 0.25. Halfway
    // from yellow to red is p = 0.125; halfway from red to grey is p = 0.625, as 0.375 / 0.75 =
    // 0.5.
    if (p < PUFF_BURN)
        lerpColor(color, PUFF_YELLOW, PUFF_RED, p / PUFF_BURN);
    else
        lerpColor(color, PUFF_RED, PUFF_GREY, (p - PUFF_BURN) / (1 - PUFF_BURN));
    // Only the scale along the flight changes: nearly 6 times the base at first, 3.5 times at p =
    // 0.5 and the base itself at p = 1. rotation.z still holds the angle given at construction.
    place(frames.atProgress(p), Vec3::interpolate(start, end, p, CURVE_QUADRATIC_OUT), rotation.z,
          baseScale * (6 - 5 * p), baseScale);
}
