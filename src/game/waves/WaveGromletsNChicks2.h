#pragma once

#include "game/waves/WaveGromletsNChicks.h"

// The late, larger form of the chicks and gromlets round three wandering
// carriers, in a wide view: a long stream of chicks travels from ring to
// ring round all three carriers, chains of gromlets circle each carrier
// closer in, and saucers sit on the carriers one at a time.
class WaveGromletsNChicks2 : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveGromletsNChicks2();

    // The banner, then the wide view.
    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveGromletsNChicks2, local_preCreateWave)
    OXA_WAVE_CALL(WaveGromletsNChicks2, local_createWave)
};
