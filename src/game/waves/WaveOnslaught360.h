#pragma once

#include "game/core/Wave.h"

// Chicks stream in from every side, one every fifth of a second, while the
// view turns in step with the side they come from.
class WaveOnslaught360 : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveOnslaught360();

    void tick(double time, double dt) override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveOnslaught360, local_createWave)

    // Host: the view turns a step at a time.
    double turnTimer = 0;
    double turnInterval = 0.5;
    double elapsed = 0;
};
