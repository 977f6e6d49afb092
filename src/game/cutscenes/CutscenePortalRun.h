#pragma once

#include "game/cutscenes/CutsceneScene.h"
#include "game/cutscenes/CutsceneTimeline.h"
#include "game/effects/PositionalSound.h"

#include <cstdint>
#include <span>

class CutscenePortal;

// The hero races across the stars to a gate far to the right and spins into
// it. The scenes that leave a star system this way differ only in their
// script: the sky, the gate and what is said on the way.
class CutscenePortalRun : public CutsceneScene {
public:
    struct Script {
        // None keeps the plain sky.
        int starfieldStyle;
        // Without a portal the hero is sucked into a dark energy pull.
        bool bPortal;
        uint32_t portalColour;
        float thrust;
        const char16_t* hum;
        // Said and done on the way, at their marks.
        std::span<const TimedAction<CutscenePortalRun>> lines;
    };
    static constexpr int NO_STYLE = -1;
    static constexpr float TARGET_X = 3200;

    explicit CutscenePortalRun(const Script& script);

    void tickContents(double time, double dt) override;

    // On the stage; null where the hero runs into an energy pull.
    CutscenePortal* portal = nullptr;
    // Fades out with the scene.
    PositionalSound hum;
    const Script& script;

private:
    void moveHero(double t);
};

// Out of the vexlings' reach through a green portal.
class CutsceneVexlingEnd : public CutscenePortalRun {
public:
    CutsceneVexlingEnd();
};

// Yelling at full thrust, into the pull the dying star leaves behind.
class CutsceneSupernovaEnd : public CutscenePortalRun {
public:
    CutsceneSupernovaEnd();
};

// Through a purple portal towards the burger headquarters.
class CutsceneBurgerHQIntro : public CutscenePortalRun {
public:
    CutsceneBurgerHQIntro();
};

// Through a blue portal on the way home to the Milky Way.
class CutsceneMilkyWayIntro : public CutscenePortalRun {
public:
    CutsceneMilkyWayIntro();
};
