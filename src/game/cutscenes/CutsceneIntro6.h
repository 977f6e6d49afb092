#pragma once

#include "game/cutscenes/CutsceneScene.h"

#include <utility>

class CutsceneLayerSprite;
class ProgressBar;
class Renderable;

// The egg cannon fires: its egg flies across the galaxy and smashes a
// battle station, and while the hero stares, the gromlets close in on him.
class CutsceneIntro6 : public CutsceneScene {
public:
    CutsceneIntro6();

    void tickContents(double time, double dt) override;

    OxaBase* swarmA;
    OxaBase* swarmB;
    std::pair<CutsceneLayerSprite*, CutsceneLayerSprite*> cannon;
    // Null once destroyed.
    Renderable* station;
    // The egg shrinks into the station as the damage grows over it; both are
    // null without the game's pictures.
    ProgressBar* egg = nullptr;
    ProgressBar* stationDamage;
    // A gromlet plucks at most every interval while the swarms close in.
    double pluckTimer = 0;
    double pluckInterval = 0.1;

private:
    void moveEgg(double t);
    void closeIn(double t, double dt);
};
