#pragma once

#include "engine/base/Vec3.h"
#include "engine/object/OxaBase.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/Particle.h"

#include <cstdint>

// Where one particle of a cone flies: a direction within spread / 2 of the
// angle and a distance between the two limits, shortened towards the edges
// of a cone narrower than the full circle.
struct ConeThrow {
    float direction;
    float distance;

    // Two draws.
    static ConeThrow draw(float angle, float spread, float minDistance, float maxDistance);
};

// The throw of a burst, shared by its constructors.
struct Cone {
    float minDistance;
    float maxDistance;
    float angle;
    float spread;
};

// How a spray of pieces flies: directions within spread / 2 of the angle,
// speeds and sizes each between their two values.
struct Spray {
    float angle;
    float spread;
    float speedA;
    float speedB;
    float sizeA;
    float sizeB;
};

// An invisible node whose children are the particles thrown out of a point;
// it ends once its last particle has.
class ParticleBurst : public OxaBase {
public:
    ParticleBurst() = default;
    ParticleBurst(int count, const Vec3& at, const Cone& cone, float minScale, float maxScale, uint32_t color,
                  const effects::FrameList& frames, double minRate, double maxRate);

    void tick(double time, double dt) override;
};

// Explosion frames thrown out of a point.
class ExplosionBurst : public ParticleBurst {
public:
    ExplosionBurst(int count, const Vec3& at, const Cone& cone, float minScale, float maxScale, uint32_t color,
                   double minRate, double maxRate);
};

// Smoke frames thrown out of a point.
class SmokeBurst : public ParticleBurst {
public:
    SmokeBurst(int count, const Vec3& at, const Cone& cone, float minScale, float maxScale, uint32_t color,
               double minRate, double maxRate);
};

// Shrinking, spinning glints.
class GlintBurst : public ParticleBurst {
public:
    GlintBurst(int count, const Vec3& at, const Cone& cone, uint32_t color, double rate);
};

// Shrinking sprites that circle outwards as they fly.
class VentBurst : public ParticleBurst {
public:
    VentBurst(int count, const Vec3& at, const Cone& cone, uint32_t color, double rate);
};

// One smoke puff that burns from yellow through red to grey; the count is
// not used.
class SmokePuffBurst : public ParticleBurst {
public:
    SmokePuffBurst(int count, const Vec3& at, const Cone& cone, float minScale, float maxScale, double minRate,
                   double maxRate);
};

// A frame animation flying from start to end, easing out.
class BurstParticle : public Particle {
public:
    BurstParticle(const effects::FrameList& frames, const Vec3& start, const Vec3& end, double rate);

    void tick(double time, double dt) override;

    effects::FrameList frames;
    Vec3 start;
    Vec3 end;
};

// A glint or a vent sprite: both shrink as they fly and spin.
class SpinningParticle : public Particle {
public:
    SpinningParticle(const std::u16string& skin, const Vec3& start, const Vec3& end, double rate);

    void tick(double time, double dt) override;

    Vec3 start;
    Vec3 end;
    float spin;

protected:
    // Placed for the progress, the spin already advanced.
    virtual void shapeAt(float p) = 0;
};

// Turns with its spin.
class GlintParticle : public SpinningParticle {
public:
    GlintParticle(const Vec3& start, const Vec3& end, double rate);

protected:
    void shapeAt(float p) override;
};

// Circles round its way out, unturned.
class VentParticle : public SpinningParticle {
public:
    VentParticle(const Vec3& start, const Vec3& end, double rate);

protected:
    void shapeAt(float p) override;
};

class SmokePuff : public Particle {
public:
    SmokePuff(const Vec3& start, const Vec3& end, float baseScale, float angle, double rate);

    void tick(double time, double dt) override;

    effects::FrameList frames;
    Vec3 start;
    Vec3 end;
    float baseScale;
};
