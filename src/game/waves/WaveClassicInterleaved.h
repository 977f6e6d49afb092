#pragma once

#include "game/core/Wave.h"

// Two flat racetracks, one above the other, each carry eight metal gromlets
// on one half and eight gromlets (barriers in the second variant) on the
// other. Everyone moves half a lap, rests a second, moves the other half
// and rests again, so that the two halves keep trading places.
class WaveClassicInterleaved : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveClassicInterleaved();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveClassicInterleaved, local_createWave)
};
