#pragma once

#include "game/effects/EffectSkin.h"

#include <cstdint>

// A nine-slice frame: the corners keep their size, the edges stretch one
// way and the middle both ways.
class FrameSkin : public EffectSkin {
public:
    explicit FrameSkin(const Skin* source);

    void draw(Renderable* renderable) override;

    // In source texels, which are also the frame's units.
    void setBorders(int32_t left, int32_t top, int32_t bottom, int32_t right);
    // A size of 0 or less takes the source's.
    void setSize(float w, float h);

    const Skin* source;
    float uLeft;
    float vTop;
    float uRight;
    float vBottom;
    int32_t borderLeft = 0;
    int32_t borderTop = 0;
    int32_t borderBottom = 0;
    int32_t borderRight = 0;
};
