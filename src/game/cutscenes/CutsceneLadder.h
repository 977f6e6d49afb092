#pragma once

#include "engine/media/Renderable.h"

class BezierPath;
class EffectSkin;

// The dashed route on the galaxy map: a band as wide as the "ladder" picture
// is high, laid along a path up to a distance, the picture repeating along
// it.
class CutsceneLadder : public Renderable {
public:
    // A step of the band every this many units along the path.
    static constexpr float STEP = 12;

    CutsceneLadder();

    void setPath(const BezierPath& path, float length);

    // Owned; null in a game without its data.
    EffectSkin* strip = nullptr;
};
