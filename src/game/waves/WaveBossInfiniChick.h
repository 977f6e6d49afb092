#pragma once

#include "game/core/Wave.h"

// The twin chicks, zoomed out: they drop in on either side with an electric
// fence strung between them, lap an oval half a lap apart so the fence
// sweeps round like a propeller, and then roam apart, still joined, until
// one of them falls and the fence with it. The wave ends when both are
// gone.
class WaveBossInfiniChick : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr float ZOOMED_OUT = 2.0f;

    WaveBossInfiniChick();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveBossInfiniChick, local_preCreateWave)
    OXA_WAVE_CALL(WaveBossInfiniChick, local_createWave)
};
