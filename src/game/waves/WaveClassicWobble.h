#pragma once

#include "game/core/Wave.h"

// Twenty-four gromlets in a block of eight columns and three rows fly in from
// beyond the left edge, swing up into their slots and hover there on a slow
// figure of eight; the second layout shields each with a bubble that blinks
// in a diagonal ripple across the block.
class WaveClassicWobble : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveClassicWobble();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveClassicWobble, local_preCreateWave)
    OXA_WAVE_CALL(WaveClassicWobble, local_createWave)
};
