#pragma once

#include "game/core/Wave.h"

// The second star system's boss: the giant robotic space crab, alone. The
// wave ends with the crab's death.
class WaveBossCrabA : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveBossCrabA();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveBossCrabA, local_preCreateWave)
    OXA_WAVE_CALL(WaveBossCrabA, local_createWave)
};
