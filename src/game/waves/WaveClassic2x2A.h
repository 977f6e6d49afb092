#pragma once

#include "game/core/Wave.h"

// Thirty-two gromlets sweep in on a checkerboard of eight columns and four
// rows, from the left on one colour and from the right on the other, and
// then dance round small squares beside their slots, neighbours turning
// opposite ways.
class WaveClassic2x2A : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveClassic2x2A();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveClassic2x2A, local_createWave)
};
