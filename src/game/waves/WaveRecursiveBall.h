#pragma once

#include "game/core/Wave.h"

// One ball built as a tree of turning groups: a core, a ring of sub-balls
// round it, a ring of clusters in each sub-ball and three chicks round the
// centre of each cluster, every level turning at its own rate. The ball
// drops in from above and sways on a flat oval in the upper half. The
// second variant is larger, in a wider view, with tougher enemies.
class WaveRecursiveBall : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveRecursiveBall();

    // The larger ball needs the wider view.
    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveRecursiveBall, local_preCreateWave)
    OXA_WAVE_CALL(WaveRecursiveBall, local_createWave)
};
