#pragma once

#include "game/core/Wave.h"

// Twelve security droids, one every 3 s, each in from beyond a random edge
// straight to a random point of the upper field, where it fires one bolt at
// a random ship before it flies back out the way it came.
class WaveDroidAttack : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t DROIDS = 12;

    WaveDroidAttack();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveDroidAttack, local_preCreateWave)
    OXA_WAVE_CALL(WaveDroidAttack, local_createWave)
};
