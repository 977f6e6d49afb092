#pragma once

#include "game/cutscenes/CutsceneScene.h"

// The hero tumbles out beside a planet of the gromlets' galaxy, is glad to
// be alive, and a swarm of gromlet puppets closes in on him.
class CutsceneReturnToGromletGalaxy : public CutsceneScene {
public:
    CutsceneReturnToGromletGalaxy();

    void tickContents(double time, double dt) override;

    // On the stage, over the planet and under the hero.
    OxaBase* puppets;
    double spawnTimer = 0;
    double spawnInterval = 0.1;

private:
    void moveHero(double t);
    void swarm(double t, double dt);
};
