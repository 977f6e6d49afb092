#pragma once

#include "game/effects/EffectSkin.h"

// A band along x of n vertex pairs, from +length/2 (its right width) to
// -length/2 (its left width); with bWorldUV the texture repeats along it,
// else the source rectangle is stretched over it. uvOrigin.x is the texel
// along the band at which the texture starts.
class StripSkin : public EffectSkin {
public:
    explicit StripSkin(int pairs);

    void setSourceSkin(const Skin* source);
    void setShape(float length, float leftWidth, float rightWidth);

    int pairs;
};

// A quad as high as its source and as long as asked, whose texture repeats
// along it and slides at a number of texture widths per second.
class StretchStripSkin : public EffectSkin {
public:
    StretchStripSkin(const Skin* source, float scrollSpeed);

    void tick(double time, double dt) override;
    void setLength(float length);

    float scrollSpeed;
    const Skin* source;
};
