#pragma once

#include "game/effects/BezierPath.h"
#include "game/effects/InterpolatedValue.h"
#include "game/effects/WeaponBeam.h"

class TrailSkin;

// A wavy ribbon along a three-point path whose middle and end tangents keep
// turning towards new random directions.
class CrazyBeam : public WeaponBeam {
public:
    CrazyBeam();

    void tick(double time, double dt) override;
    // Only the length is used.
    void setLength(float length, float, bool) override;

    TrailSkin* trail() const;

    BezierPath path;
    InterpolatedValue wobbleMid{CURVE_LINEAR, 5.1f, true};
    InterpolatedValue wobbleEnd{CURVE_LINEAR, 3.1f, true};
};
