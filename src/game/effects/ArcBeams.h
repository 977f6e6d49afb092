#pragma once

#include "game/effects/WeaponBeam.h"

class ElectricityArcSkin;
class Texture;

// A beam drawn as an electric arc from its position along its heading,
// always drawn (no visibility test); longer beams are thicker.
class ArcBeam : public WeaponBeam {
public:
    ArcBeam(int mode, int knots, const Skin* source);

    ElectricityArcSkin* arc() const;

protected:
    // Thickness for the length, then the knots laid out along it.
    void shape(float length, float bowFactor);
};

// The lightning gun's crackling bolt; a is the bow of the bolt.
class LightningBeam : public ArcBeam {
public:
    LightningBeam();

    void tick(double time, double dt) override;
    void setLength(float length, float bow, bool) override;
};

// The plasma gun's wave stream: smooth while it misses, noisy while it hits
// (b).
class PlasmaBeam : public ArcBeam {
public:
    PlasmaBeam();

    void tick(double time, double dt) override;
    void setLength(float length, float, bool bHit) override;

    Texture* smoothTexture;
    Texture* noiseTexture;
};
