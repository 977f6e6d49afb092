#pragma once

#include "engine/media/Renderable.h"
#include "game/effects/EnergyPull.h"

// A dark streak flying into a portal.
class CutscenePullMote : public EnergyMote {
public:
    CutscenePullMote(const Vec3& centre, float distance, float angle);
};

// A swirling gate that opens, draws in dark streaks while open, and closes;
// it leans towards the middle of the view. The scene moves it between its
// states with gotoState.
class CutscenePortal : public Renderable {
public:
    enum State { STATE_OPENING = 0, STATE_OPEN = 1, STATE_CLOSING = 2 };

    static constexpr int MAX_STREAKS = 25;

    CutscenePortal(const Vec3& at, float size, uint32_t colour, bool bMirrored);

    void tick(double time, double dt) override;
    // The streaks, then the gate.
    void render() override;

    // The scale of each state at a time in it.
    static float openingScale(double timeInState, float size);
    static float closingScale(double timeInState, float size);
    // Streaks wanted while opening: more and more over the first seconds.
    static int openingStreaks(double timeInState);

    Vec3 centre;
    float size;
    bool bMirrored;

private:
    void addStreak();
    void faceViewer(double time);
};
