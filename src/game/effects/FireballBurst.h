#pragma once

#include "game/effects/ParticleBurst.h"

// A burning ball that flies on a falling arc and leaves smoke and flame
// puffs behind it; it ends once it stopped burning and its last puff is
// gone.
class FireballTrail : public OxaBase {
public:
    struct Colors {
        uint32_t explosionStart;
        uint32_t explosionEnd;
        uint32_t smokeStart;
        uint32_t smokeEnd;
    };

    FireballTrail(const Vec3& at, float angle, float speed, float size, const Colors& colors, double rate,
                  double leadTime);

    void tick(double time, double dt) override;

    // The explosions draw above the smoke.
    OxaBase* smokeLayer;
    OxaBase* explosionLayer;
    double emissionTimer = 0;
    double emissionInterval = 0.075;
    Vec3 position;
    Vec3 previousPosition;
    Vec3 velocity;
    double rate;
    float size;
    Colors colors;

private:
    void emit(float p, float heading);
};

// Fireballs, each with a piece of debris beside it when frames are given.
class FireballBurst : public ParticleBurst {
public:
    FireballBurst(const effects::FrameList& debris, int count, const Vec3& at, const Spray& spray,
                  int scheme, double rate, double leadTime);

    static FireballTrail::Colors colorsOfScheme(int scheme);
};
