#pragma once

#include "game/cutscenes/CutsceneScene.h"

class CutsceneLayerSprite;

// Home at last: the hero flies into the Solar System while the egg cannon
// drifts closer, its music takes over, and a last word is said.
class CutsceneSolarSystem : public CutsceneScene {
public:
    CutsceneSolarSystem();

    void tickContents(double time, double dt) override;

    // On the stage: the two layers that draw the egg cannon.
    CutsceneLayerSprite* cannonBack;
    CutsceneLayerSprite* cannonFront;

private:
    void moveProps(double t);
};
