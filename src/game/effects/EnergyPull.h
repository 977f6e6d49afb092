#pragma once

#include "engine/media/Renderable.h"

// A streak of energy whose head rushes into the centre, its tail a quarter
// of a second behind.
class EnergyMote : public Renderable {
public:
    EnergyMote(Skin* skin, const Vec3& centre, float distance, float angle);

    void tick(double time, double dt) override;

    Vec3 centre;
    float angle;
    float distance;
};

// A glow that grows at a point and sucks in more and more streaks, at most
// 50 at a time; its owner removes it.
class EnergyPull : public Renderable {
public:
    static constexpr int MAX_MOTES = 50;

    EnergyPull(const Vec3& at, float size, int kind, double spawnRate, double growRate);

    void tick(double time, double dt) override;
    // The inner glow, the motes, then the flare.
    void render() override;

    Vec3 centre;
    Renderable innerGlow;
    double spawnRate;
    double growRate;
    float pullScale;
    Skin* moteSkin = nullptr;
};
