#pragma once

#include "game/cutscenes/CutsceneScene.h"
#include "game/effects/PositionalSound.h"

class CutscenePortal;

// The hero flies home past Earth and orders lunch at the space burger stand
// until a stranger comes out of a portal and talks him into following it
// back through.
class CutsceneIntro2 : public CutsceneScene {
public:
    CutsceneIntro2();

    void tickContents(double time, double dt) override;

    // Owned by the stage; null until it opens.
    CutscenePortal* portal = nullptr;
    // Fades out with the scene.
    PositionalSound portalHum;

private:
    void moveActors(double t);
};
