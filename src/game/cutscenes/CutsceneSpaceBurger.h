#pragma once

#include "game/cutscenes/CutsceneScene.h"

class DiscSprite;

// At long last a space burger stand: the hero is about to land for a meal
// when a voice talks him out of it.
class CutsceneSpaceBurger : public CutsceneScene {
public:
    CutsceneSpaceBurger();

    void tickContents(double time, double dt) override;

    // The burger's heavenly glow, on the stage; null without the game's
    // pictures.
    DiscSprite* glowA;
    DiscSprite* glowB;

private:
    void moveProps(double t);
};
