#pragma once

#include "game/cutscenes/CutsceneScene.h"

// The companion rattles off the way to the galactic core, faster and
// faster, and leaves the hero to find it alone.
class CutsceneZadIzavLeaves : public CutsceneScene {
public:
    CutsceneZadIzavLeaves();

    void tickContents(double time, double dt) override;

private:
    void moveActors(double t);
};
