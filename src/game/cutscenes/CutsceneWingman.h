#pragma once

#include "game/cutscenes/CutsceneScene.h"

// Between two suns the companion catches up with the hero; after a long
// talk the two set off together.
class CutsceneWingman : public CutsceneScene {
public:
    CutsceneWingman();

    void tickContents(double time, double dt) override;

private:
    void moveActors(double t);
};
