#pragma once

#include "game/core/Wave.h"

// The campaign's last wave: the egg cannon again, now as the final boss. It
// runs the fight by itself, and the wave ends with its death.
class WaveBossEggCannon : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveBossEggCannon();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveBossEggCannon, local_preCreateWave)
    OXA_WAVE_CALL(WaveBossEggCannon, local_createWave)
};
