#pragma once

#include "game/core/Wave.h"

// A file of chicks with a gromlet every eighth place swings across the
// middle of the field in ever smaller loops and drops out below.
class WaveSpiral : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveSpiral();

    void local_createWave() override;
};
