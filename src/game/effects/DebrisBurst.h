#pragma once

#include "game/effects/ParticleBurst.h"

// A piece of wreckage thrown out of a point: it tumbles through its frames,
// falls and, with the shrink flag, shrinks away; otherwise it lives until it
// leaves the view.
class DebrisPiece : public Particle {
public:
    DebrisPiece(const effects::FrameList& frames, const Vec3& at, float angle, float speed, float size,
                bool bShrink, double rate, double leadTime);

    void tick(double time, double dt) override;

    effects::FrameList frames;
    Vec3 velocity;
    float baseScale;
    bool bShrink;
    double shrinkRate;
    float phase;
    float animationSpeed;
};

// Debris of one kind (0 to 9; 7 to 9 pick among kinds anew for every piece).
class DebrisBurst : public ParticleBurst {
public:
    DebrisBurst(int kind, int count, const Vec3& at, const Spray& spray, bool bShrink, double rate,
                double leadTime);

    // The frames of a kind; none above 9.
    static effects::FrameList framesOfKind(int kind);
};
