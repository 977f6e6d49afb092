#pragma once

#include "game/cutscenes/CutsceneScene.h"
#include "game/effects/BezierPath.h"

// The hero follows the stranger across the galaxy, spinning along a winding
// path that comes up close and falls away again.
class CutsceneIntro3 : public CutsceneGalaxyScene {
public:
    CutsceneIntro3();

    void tickContents(double time, double dt) override;

    BezierPath flightPath;
};
