#pragma once

#include "game/core/Wave.h"

// Gromlets wander the field four at a time while the view swings to a new
// random angle every few seconds.
class WaveGyroscopeMalfunction : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveGyroscopeMalfunction();

    void tick(double time, double dt) override;
    // The banner, the title and the DANGER ZONE label low on the screen.
    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveGyroscopeMalfunction, local_preCreateWave)
    OXA_WAVE_CALL(WaveGyroscopeMalfunction, local_createWave)

    // Host: time since the view last swung, and between two swings.
    double turnTimer = 0;
    double turnInterval = 3.0;
};
