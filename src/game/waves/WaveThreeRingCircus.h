#pragma once

#include "game/core/Wave.h"

// Three rings round the middle of a wide view, each with a bent barrier at
// its centre and an astronaut riding a wide orbit round it. Forty-eight
// gromlets swirl in small fast circles round the riders and hop from ring
// to ring every few seconds.
class WaveThreeRingCircus : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveThreeRingCircus();

    // The banner, the wide view and the DANGER ZONE! label round the middle.
    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveThreeRingCircus, local_preCreateWave)
    OXA_WAVE_CALL(WaveThreeRingCircus, local_createWave)
};
