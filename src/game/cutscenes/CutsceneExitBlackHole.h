#pragma once

#include "game/cutscenes/CutsceneScene.h"
#include "game/effects/PositionalSound.h"

class Renderable;

// The hero tumbles out of the black hole into a green star field where
// only an old satellite drifts by.
class CutsceneExitBlackHole : public CutsceneScene {
public:
    CutsceneExitBlackHole();

    void tickContents(double time, double dt) override;

    // Fades out with the scene.
    PositionalSound rumble;
    // On the stage.
    Renderable* satellite;

private:
    void moveProps(double t);
};
