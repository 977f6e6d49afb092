#pragma once

#include "game/cutscenes/CutscenePortalExit.h"

// Back in the Milky Way through a purple portal by a yellow sun: the hero
// looks around, talks, whistles and looks around again.
class CutsceneMilkyWay : public CutscenePortalExit {
public:
    CutsceneMilkyWay();

    void tickContents(double time, double dt) override;

private:
    void lookAround(double t);
};
