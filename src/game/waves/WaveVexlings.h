#pragma once

#include "game/core/Wave.h"

// The seventh star system's retro invasion: a block of six columns by four
// rows of vexlings marches to and fro across the upper field, a step down
// at every turn, and drops out of the bottom after its march. In the harder
// variants the vexlings leave the block one by one, dive through the bottom
// edge, come back in from the top and rejoin their places.
class WaveVexlings : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveVexlings();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveVexlings, local_createWave)
};
