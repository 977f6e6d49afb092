#pragma once

#include "game/core/Wave.h"

// Sixteen small flights of vexlings swing down through the field one after
// another, each on an S-curve from one column above the top edge to
// another below the bottom edge; the variant sets the size of the flights.
class WaveVexlingFlyby : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveVexlingFlyby();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveVexlingFlyby, local_preCreateWave)
    OXA_WAVE_CALL(WaveVexlingFlyby, local_createWave)
};
