#pragma once

#include "game/core/Wave.h"

// Eight columns of three chicks dive into a flag that waves column by column
// while it circles a small loop in mid-field.
class WaveClassicFlag : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveClassicFlag();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveClassicFlag, local_createWave)
};
