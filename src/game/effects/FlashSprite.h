#pragma once

#include "engine/media/Renderable.h"

#include <cstdint>

// A flash that shrinks to nothing at its rate, flickering by a quarter of
// its size either way.
class FlashSprite : public Renderable {
public:
    FlashSprite(Skin* skin, const Vec3& at, uint32_t color, float baseScale, double rate);

    void tick(double time, double dt) override;

    float progress = 0;
    float baseScale;
    double rate;
};

// The glow where a shot hits or a gun fires: the big flare above scale 2,
// else the small one.
class FlareSprite : public FlashSprite {
public:
    FlareSprite(const Vec3& at, uint32_t color, float scale, double rate);
};
