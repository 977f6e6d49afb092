#pragma once

#include "game/core/Wave.h"

// Chicks swoop into a block of eight columns and four rows on a swaying
// anchor; each column keeps a squad of gromlets in reserve that takes over
// its slots once every chick of the column is gone.
class WaveClassicSwoop : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveClassicSwoop();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveClassicSwoop, local_createWave)
};
