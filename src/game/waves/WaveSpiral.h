#pragma once

#include "game/core/Wave.h"

// A file of chicks with a gromlet every eighth place swings across the
// middle of the field in ever smaller loops and drops out below.
class WaveSpiral : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveSpiral();

    // The banner, the title and the SAFE ZONE label in the middle.
    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveSpiral, local_preCreateWave)
    OXA_WAVE_CALL(WaveSpiral, local_createWave)
};
