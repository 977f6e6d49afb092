#pragma once

#include "game/core/Wave.h"

// A roulette wheel: ten spokes of enemies with barrier walls between them
// turn slowly round a hub that drifts along a small figure-of-eight, while
// bombs, one at a time, race round the hub the other way like the ball.
// Every piece flies in from beyond the edge to its place on the wheel. The
// first variant puts four gromlets on each spoke, the second one astronaut
// or one gromlet.
class WaveRoulette : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveRoulette();

    // The banner and the SAFE ZONE label round the hub.
    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveRoulette, local_preCreateWave)
    OXA_WAVE_CALL(WaveRoulette, local_createWave)
};
