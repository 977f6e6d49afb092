#pragma once

#include "engine/base/Vec3.h"
#include "game/cutscenes/CutsceneScene.h"
#include "game/effects/PositionalSound.h"

class Renderable;

// The hero reaches the galactic core under the black hole and finds the
// gromlets' egg city, whose swarms pour out after him.
class CutsceneEggCity : public CutsceneScene {
public:
    CutsceneEggCity();

    void tickContents(double time, double dt) override;

    // Both hang under the scene, over the stage; the swarm holds the
    // puppets that fly out of the city, the newest behind the older.
    OxaBase* swarm;
    Renderable* city;
    // Where the city floats; it bobs about this point.
    Vec3 cityBase{3200, 120, 0};
    // Three puppets fly out whenever the timer reaches the interval.
    double spawnTimer = 0;
    double spawnInterval = 0.1;
    // Fades out with the scene.
    PositionalSound rumble;

private:
    void moveProps(double t);
    void swarmOut(double t, double dt);
    void spawnPuppets(float loudness);
};
