#pragma once

#include "game/cutscenes/CutsceneScene.h"

// The first scene of a new game: a slow look across the galaxy to the Solar
// System, named in a bubble, then a fade to black.
class CutsceneIntro1 : public CutsceneGalaxyScene {
public:
    CutsceneIntro1();

    void tickContents(double time, double dt) override;
};
