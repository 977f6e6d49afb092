#pragma once

#include "engine/app/ContextBlender.h"

class Starfield;

// The starfield behind the prologue and every menu: a layer that the game
// keeps for the whole session and that the screens name as their
// background. Its camera drifts slowly upwards.
class ContextStarfieldBackground : public ContextBlender {
public:
    ContextStarfieldBackground();

    void tickContents(double time, double dt) override;

    Starfield* starfield;
};
