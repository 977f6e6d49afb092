#pragma once

#include "game/core/Wave.h"

// A fan of eight spokes, four gromlets and chicks in a checkerboard on each,
// that stretch and contract along their spokes while the fan sways on a
// slow loop.
class WaveSector : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveSector();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveSector, local_createWave)
};
