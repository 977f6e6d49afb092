#pragma once

#include "game/core/Wave.h"

// The eighth star system's boss: the apple core inside eight rings of
// barriers that turn round it, alternately one way and the other, on a
// carrier gliding in from beyond the +x edge of a zoomed-out view. The core
// is the only primary enemy; the barriers leave two seconds after it dies.
class WaveBossAppleCore : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr int RINGS = 8;

    WaveBossAppleCore();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveBossAppleCore, local_preCreateWave)
    OXA_WAVE_CALL(WaveBossAppleCore, local_createWave)

    // Ring i of the eight: its radius in half widths, its arc and how many
    // barriers ride it at a zoom.
    struct Ring {
        float radius;
        float arcStart;
        float arcSpan;
        int barriers;
    };
    static Ring ring(int i);
};
