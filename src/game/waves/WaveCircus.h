#pragma once

#include "game/core/Wave.h"

// Six chains, each a gromlet leading chicks, loop once round each of three
// standing rings in turn and leave on the far side; two chains fly at a time.
class WaveCircus : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveCircus();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveCircus, local_createWave)
};
