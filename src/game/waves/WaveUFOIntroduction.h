#pragma once

#include "game/core/Wave.h"

// Twelve saucers piloted by chicks come one after another from beyond the
// left or right edge, stop over the field, fire once, pause and glide back
// out the way they came.
class WaveUFOIntroduction : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t SAUCERS = 12;

    WaveUFOIntroduction();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveUFOIntroduction, local_createWave)
};
