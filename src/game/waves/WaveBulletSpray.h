#pragma once

#include "game/core/Wave.h"

// Gromlets are sprayed across the field like water from a swinging hose,
// the view swinging with the side they come from.
class WaveBulletSpray : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveBulletSpray();

    void tick(double time, double dt) override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveBulletSpray, local_createWave)

    // Host: the view turns a step at a time.
    double turnTimer = 0;
    double turnInterval = 0.5;
    double elapsed = 0;
};
