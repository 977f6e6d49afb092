#pragma once

#include "game/effects/TextLabel.h"

// A short-lived popup (damage numbers, points, warnings) that drifts in a
// straight line and fades out over the last quarter second of its life.
class FloatingText : public TextLabel {
public:
    FloatingText(FontQuad* font, float x, float y, float z, std::u16string text, uint32_t colour,
                 float velocityX, float velocityY, float velocityZ, double lifetime);

    void tick(double time, double dt) override;

    Vec3 velocity;
};
