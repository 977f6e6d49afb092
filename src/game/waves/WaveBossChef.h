#pragma once

#include "game/core/Wave.h"

// The tenth star system's boss: the iron chef, alone. The wave ends with
// its death.
class WaveBossChef : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveBossChef();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveBossChef, local_preCreateWave)
    OXA_WAVE_CALL(WaveBossChef, local_createWave)
};
