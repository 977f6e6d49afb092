#pragma once

#include "game/core/Wave.h"

// A belt of 29 feathers and 3 bombs drifts toward the bottom of a view
// zoomed out and turned to a random angle. Shots only push the feathers
// aside, shaking loose the coins some of them carry; a bomb shot down
// sets off a shock wave. A weapon gift falls in as the wave begins.
class WaveFeatherBelt : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr int ITEMS = 32;
    // Every tenth item but the first is a bomb.
    static constexpr int BOMB_EVERY = 10;

    WaveFeatherBelt();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveFeatherBelt, local_preCreateWave)
    OXA_WAVE_CALL(WaveFeatherBelt, local_createWave)
};
