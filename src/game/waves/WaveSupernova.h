#pragma once

#include "game/core/Wave.h"

// The flight into a supernova: 32 large rocks rush at the players from the
// side of a view zoomed far out, each variant faster and denser than the
// one before.
class WaveSupernova : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr int ROCKS = 32;

    WaveSupernova();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveSupernova, local_preCreateWave)
    OXA_WAVE_CALL(WaveSupernova, local_createWave)
};
