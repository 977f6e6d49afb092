#pragma once

#include "game/effects/ParticleBurst.h"

// A streak that shoots out from the point: its head races ahead, its tail
// follows a quarter of the life later and overtakes it at the end.
class SparkParticle : public Particle {
public:
    SparkParticle(Skin* skin, const Vec3& start, float angle, float distance, double rate);

    void tick(double time, double dt) override;

    Vec3 start;
    float angle;
    float distance;
    Vec3 heading;
};

// A flash at the point that is gone after a quarter of a second, drawn over
// the sparks it throws; it ends with its last spark.
class SparkFlare : public Renderable {
public:
    // Colour 0 is an orange flash with white sparks.
    SparkFlare(int count, const Vec3& at, const Cone& cone, uint32_t sparkColor, float flareScale, double rate);

    void tick(double time, double dt) override;
    void render() override;

    float startScale;
};
