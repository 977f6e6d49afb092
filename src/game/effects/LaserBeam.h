#pragma once

#include "engine/media/Renderable.h"

class Quad;

// One short laser flash from a point along an angle, with a flare at each
// end; it fades out within 0.2 s and removes itself.
class LaserBeam : public Renderable {
public:
    static constexpr double LIFETIME = 0.2;

    LaserBeam(const Vec3& at, float length, float angle, int level);

    void tick(double time, double dt) override;
    // The beam, then the flares over it.
    void render() override;

    float widthFactor;
    Renderable* muzzleFlare;
    Renderable* endFlare;

private:
    Quad* quad() const;
};
