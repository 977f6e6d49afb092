#pragma once

#include "game/core/Wave.h"

// Twelve trains of vexlings run sideways across the field, one every three
// seconds: in from beyond a side edge, along to a column, straight up or
// down, and out beyond the other side. The harder variants run longer
// trains in both directions.
class WaveVexlingCrossing : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveVexlingCrossing();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveVexlingCrossing, local_preCreateWave)
    OXA_WAVE_CALL(WaveVexlingCrossing, local_createWave)
};
