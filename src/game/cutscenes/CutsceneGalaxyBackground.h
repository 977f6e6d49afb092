#pragma once

#include "engine/media/Renderable.h"

// A sparkle on the galaxy that swells, turns and shrinks away in one to two
// seconds.
class CutsceneGlint : public Renderable {
public:
    explicit CutsceneGlint(const Vec3& at);

    void tick(double time, double dt) override;

    float progress = 0;
    // Progress per second.
    float rate;
};

// The galaxy picture that the map and the galaxy scenes play over, with a
// new glint somewhere on or around it every 0.1 to 0.5 s.
class CutsceneGalaxyBackground : public OxaBase {
public:
    CutsceneGalaxyBackground();

    void tick(double time, double dt) override;

    // 0 until the first tick, which only schedules the first glint.
    double nextGlintTime = 0;
};
