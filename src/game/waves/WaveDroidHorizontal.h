#pragma once

#include "game/core/Wave.h"

// Ten supply trains cross the field sideways, one every 4 s, alternately
// from the right and from the left. Variant 0 runs each straight across at
// one height and bursts a train at its first loss; variant 1 closes each
// train with a second droid, steps it up or down at a random column and
// bursts it at its second loss.
class WaveDroidHorizontal : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t TRAINS = 10;

    WaveDroidHorizontal();

    void local_preCreateWave() override;
    void local_createWave() override;
    void local_clearWave() override;
    OXA_WAVE_CALL(WaveDroidHorizontal, local_preCreateWave)
    OXA_WAVE_CALL(WaveDroidHorizontal, local_createWave)
    OXA_WAVE_CALL(WaveDroidHorizontal, local_clearWave)
};
