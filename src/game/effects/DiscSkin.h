#pragma once

#include "game/effects/EffectSkin.h"

// A disc drawn as a fan round its centre, whose rim bulges and ripples with
// a phase. The rim lies on the centre until the first wobble.
class DiscSkin : public EffectSkin {
public:
    static constexpr int RIM = 64;

    DiscSkin();

    void draw(Renderable* renderable) override;

    void build(const Skin* source);
    void wobble(float phase);

    // Half the source's size, in whole units.
    float radiusX = 0;
    float radiusY = 0;
};
