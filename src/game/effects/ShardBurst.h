#pragma once

#include "game/effects/ParticleBurst.h"

// Streaks that curve away from the point as they fly, growing and shrinking
// along their length.
class ShardParticle : public Particle {
public:
    ShardParticle(Skin* skin, const Vec3& at, float angle, float speed, float height, double rate);

    void tick(double time, double dt) override;

    float heightScale;
    float speed;
    float spin;
    float length;
};

class ShardBurst : public ParticleBurst {
public:
    ShardBurst(Skin* skin, int count, const Vec3& at, const Spray& spray, double rate);
};
