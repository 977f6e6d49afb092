#pragma once

#include "game/cutscenes/CutscenePortalExit.h"

class CutsceneDroid;

// The hero drops out of a blue portal into the storage grounds of the space
// burgers and learns how their supply droids find their way home; one comes
// by, a row of food slides past it and pops, and it rises and leaves.
class CutsceneBurgerHQ : public CutscenePortalExit {
public:
    CutsceneBurgerHQ();

    void tickContents(double time, double dt) override;

    // On the stage: the food items, drawn over the droid.
    OxaBase* foods;
    // On the stage from 107.1 s.
    CutsceneDroid* droid = nullptr;

private:
    void moveDroid(double t);
    void runConveyor(double t, double dt);
};
