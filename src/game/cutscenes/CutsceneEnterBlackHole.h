#pragma once

#include "game/cutscenes/CutsceneScene.h"
#include "game/effects/PositionalSound.h"

// Among the fragments of the egg city the companion finds the hero again,
// sums up what is at stake, and sends him on into the black hole.
class CutsceneEnterBlackHole : public CutsceneScene {
public:
    CutsceneEnterBlackHole();

    void tickContents(double time, double dt) override;

    // Fades out with the scene.
    PositionalSound rumble;

private:
    void moveActors(double t);
};
