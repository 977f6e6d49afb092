#pragma once

#include "game/core/Wave.h"

// The feather belt with gromlets hidden in it: of 40 items every third is
// a feather, the others trains of three to seven gromlets flying in single
// file along the belt, faster than the feathers.
class WaveFeatherAmbush : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr int ITEMS = 40;
    static constexpr int FEATHER_EVERY = 3;

    WaveFeatherAmbush();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveFeatherAmbush, local_preCreateWave)
    OXA_WAVE_CALL(WaveFeatherAmbush, local_createWave)
};
