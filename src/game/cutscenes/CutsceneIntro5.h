#pragma once

#include "game/cutscenes/CutsceneScene.h"
#include "game/effects/PositionalSound.h"

#include <utility>

class CutsceneLayerSprite;
class CutscenePortal;

// Inside the egg cannon: the hero tumbles out of the portal into the
// cannon's mouth, calls for the stranger and hears only his echo, until the
// cannon charges and blows him out.
class CutsceneIntro5 : public CutsceneScene {
public:
    CutsceneIntro5();

    void tickContents(double time, double dt) override;

    CutscenePortal* portal;
    PositionalSound portalHum;
    PositionalSound rumble;
    // The back and the front layer; the hero flies between them.
    std::pair<CutsceneLayerSprite*, CutsceneLayerSprite*> cannon;

private:
    void moveProps(double t);
};
