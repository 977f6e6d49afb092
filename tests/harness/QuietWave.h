#pragma once

#include "game/core/Wave.h"

// A wave for the tests that need the game to move on without a fight: it
// shows the slot's banner, creates nothing and ends a few seconds into the
// fight. The campaign's schedule never names it; tests play it in place of a
// slot's wave (`WaveSchedule::tryOutAt`, `GameSetup::startWaveClass`).
class WaveQuiet : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr double FIGHT_SECONDS = 2.0;

    void tick(double time, double dt) override;
    bool isFinished() override;
    // Brings no enemies.
    void local_createWave() override;
    OXA_WAVE_CALL(WaveQuiet, local_createWave)

    // Time ticked in the fight; the controller ticks the wave only then.
    double fightTime = 0;
};

// The quiet wave's class name, for `tryOutAt` and `startWaveClass`.
const char16_t* quietWaveClass();
