#pragma once

#include "game/core/Wave.h"

// The square dance with pairs: every square of a field-wide grid of eight
// columns and three rows holds a coin shell with a chick shut inside and a
// gromlet on the opposite corner. All drop in from above at once and circle
// their squares for good; a chick hops about the field once its shell
// breaks.
class WaveClassic2x2B : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveClassic2x2B();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveClassic2x2B, local_createWave)
};
