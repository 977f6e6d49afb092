#pragma once

#include "game/core/Wave.h"

// Six strings of eight enemies swoop round the field for ever, each on a
// loop of its own: down from above along one side, across the lower field,
// up the other side and out over the top again. The second variant flies
// chicks with saucers among them, mirrored and at half the pace.
class WaveSweep2 : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveSweep2();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveSweep2, local_preCreateWave)
    OXA_WAVE_CALL(WaveSweep2, local_createWave)
};
