#pragma once

#include "engine/media/Renderable.h"

// A short-lived sprite of an effect: its progress runs from 0 at creation
// to 1 at the end of its life at rate per second.
class Particle : public Renderable {
public:
    explicit Particle(double rate) : rate(rate) {}

    // Rate times the time since creation.
    float progress() const { return float(rate * timeInState); }

    double rate;

protected:
    // Ticks the base; false, with the particle ended, once the progress has
    // passed 1.
    bool live(double time, double dt);
    // Skin (when given), position, rotation about z and scale (z = 1) at
    // once, with the transform brought up to date.
    void place(Skin* skin, const Vec3& at, float angle, float scaleX, float scaleY);
};
