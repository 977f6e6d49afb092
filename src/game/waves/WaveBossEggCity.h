#pragma once

#include "game/core/Wave.h"

// The sixth star system's boss: the planetary egg city, alone, seen from a
// view turned so that the field's -x side, where the city drifts, is the top
// of the screen. The wave ends when the city and its last minion are gone.
class WaveBossEggCity : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveBossEggCity();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveBossEggCity, local_preCreateWave)
    OXA_WAVE_CALL(WaveBossEggCity, local_createWave)
};
