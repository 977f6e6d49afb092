#pragma once

#include "game/core/Wave.h"

// The fifth star system's boss: the crab again, now with four laser arms,
// alone. The wave ends with the crab's death.
class WaveBossCrabB : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveBossCrabB();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveBossCrabB, local_preCreateWave)
    OXA_WAVE_CALL(WaveBossCrabB, local_createWave)
};
