#pragma once

#include "game/cutscenes/CutscenePortalExit.h"

class CutsceneSupernovaPlanet;

// The hero drops out of a red portal beside a dying star and talks while it
// rumbles, faster and faster, until it explodes.
class CutsceneSupernova : public CutscenePortalExit {
public:
    CutsceneSupernova();

    void tickContents(double time, double dt) override;

    // On the stage.
    CutsceneSupernovaPlanet* star;
    // Both rumbles count from the last burst, so the second goes on from the
    // first.
    double burstTimer = 0;
    double burstInterval = 1.0;

private:
    void rumble(double t, double dt);
};
