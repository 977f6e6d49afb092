#pragma once

#include "game/cutscenes/CutsceneScene.h"

class Renderable;

// By the tumbling wreck of the space crab the hero and his companion decide
// to split up, and go their separate ways.
class CutsceneSplitUp : public CutsceneScene {
public:
    CutsceneSplitUp();

    void tickContents(double time, double dt) override;

    // A child of the scene, over the stage.
    Renderable* wreck;

private:
    void moveProps(double t);
};
