#pragma once

#include "game/effects/EffectSkin.h"

// A textured ring of n segments: the texture's top edge on the first
// radius, its bottom edge on the second, repeated round the ring.
class RingSkin : public EffectSkin {
public:
    explicit RingSkin(int segments);

    void build(const Skin* source, float repeat);
    void setRadii(float first, float second);

    int segments;
};
