#pragma once

#include "engine/base/Vec3.h"
#include "game/cutscenes/CutsceneScene.h"
#include "game/effects/PositionalSound.h"

#include <cstdint>

class CutscenePortal;

// The hero arrives somewhere through a portal: it opens, he spins out of it
// and it closes behind him while the camera comes along. The scenes that
// begin this way go on with their own timelines.
class CutscenePortalExit : public CutsceneScene {
public:
    struct Arrival {
        Vec3 portalAt;
        uint32_t portalColour;
        Vec3 cameraTarget;
        Vec3 heroFrom;
        Vec3 heroTo;
    };

    explicit CutscenePortalExit(const Arrival& arrival);

    // Runs the arrival at its marks (1.1 to 6.1 s); the scenes call it
    // before their own timelines.
    void arrive(double t);

    // On the stage from 1.1 s.
    CutscenePortal* portal = nullptr;
    // Fades out with the scene.
    PositionalSound hum;
    const Arrival arrival;
};
