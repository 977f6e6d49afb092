#pragma once

#include "game/core/Wave.h"

// A heavy barrier roams the bottom of the field among the ships, under a
// danger-zone banner; five attack groups of 1, 3, 5, 7 and 9 hover over
// the top, one group after another, each enemy tied to the barrier by a
// fence that flashes on for 1 s in every 4 s, so the beams sweep across the
// ships' area.
class WaveFenceBarrier : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveFenceBarrier();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveFenceBarrier, local_preCreateWave)
    OXA_WAVE_CALL(WaveFenceBarrier, local_createWave)
};
