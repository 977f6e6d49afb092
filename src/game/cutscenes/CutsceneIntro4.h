#pragma once

#include "game/cutscenes/CutsceneScene.h"
#include "game/effects/PositionalSound.h"

class CutscenePortal;

// A foreign galaxy: the camera glides past its suns, a station and a planet
// to the gromlets swarming round their egg cannon, where the portal opens.
class CutsceneIntro4 : public CutsceneScene {
public:
    CutsceneIntro4();

    void tickContents(double time, double dt) override;

    // Owned by the stage; null until it opens.
    CutscenePortal* portal = nullptr;
    // Fades out with the scene.
    PositionalSound portalHum;
};
