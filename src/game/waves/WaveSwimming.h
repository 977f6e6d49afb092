#pragma once

#include "game/core/Wave.h"

// Small schools of gromlets swim across the field one after another, in
// single file and weaving like fish, each school the other way.
class WaveSwimming : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveSwimming();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveSwimming, local_createWave)
};
