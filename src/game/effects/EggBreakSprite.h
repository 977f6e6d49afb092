#pragma once

#include "engine/media/Renderable.h"

class Texture;

// An egg splatting: the frames of one sheet played once at a slightly
// random speed, then gone.
class EggBreakSprite : public Renderable {
public:
    EggBreakSprite(float x, float y, float z);

    void tick(double time, double dt) override;

    Texture* sheet;
    float progress = 0;
    // Sheets per second.
    float rate;
};
