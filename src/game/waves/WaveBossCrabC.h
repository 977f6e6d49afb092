#pragma once

#include "game/core/Wave.h"

// The ninth star system's boss: the king of crabs, with four throwing arms
// and two lasers, alone in a field zoomed out. The wave ends with its
// death.
class WaveBossCrabC : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveBossCrabC();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveBossCrabC, local_preCreateWave)
    OXA_WAVE_CALL(WaveBossCrabC, local_createWave)
};
