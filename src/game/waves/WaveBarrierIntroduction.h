#pragma once

#include "game/core/Wave.h"

// Three nested walls of barriers fly in across the middle of the field; a
// single gromlet wanders behind them, and the walls go once it is down.
class WaveBarrierIntroduction : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveBarrierIntroduction();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveBarrierIntroduction, local_createWave)
};
