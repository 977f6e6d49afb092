#pragma once

#include "game/core/Wave.h"

// Forty-eight chicks and saucers drop in one by one and spread evenly along
// one closed outline shaped like a comb, an arch across the top of the
// field with six narrow teeth hanging below it, and creep round it slowly.
class WaveClassicComb : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveClassicComb();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveClassicComb, local_createWave)
};
