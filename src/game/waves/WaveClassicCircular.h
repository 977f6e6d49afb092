#pragma once

#include "game/core/Wave.h"

// Forty enemies, a block of gromlets framed by chicks, drop in one after
// another, run once clockwise round the whole field and settle into a block
// of eight columns and five rows on an anchor that circles a small oval.
class WaveClassicCircular : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveClassicCircular();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveClassicCircular, local_preCreateWave)
    OXA_WAVE_CALL(WaveClassicCircular, local_createWave)
};
