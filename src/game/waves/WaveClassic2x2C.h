#pragma once

#include "game/core/Wave.h"

// The square dance in fours, in a wide view: every square of a grid of
// eight columns and four rows has a gromlet on each corner. All drop in
// from above at once and turn their squares together, wide and clockwise
// on one colour, narrow and counter-clockwise on the other.
class WaveClassic2x2C : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveClassic2x2C();

    // The banner, then the wide view.
    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveClassic2x2C, local_preCreateWave)
    OXA_WAVE_CALL(WaveClassic2x2C, local_createWave)
};
