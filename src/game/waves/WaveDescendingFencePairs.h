#pragma once

#include "game/core/Wave.h"
#include "game/waves/RingLoops.h"

// Twenty rows of gromlets come down one after another, the gromlets of a
// row joined by fences; each gromlet curves down to where the next one of
// its row started, so the beams tilt and sweep as the row descends.
// Variant 1: rows of three metal gromlets in a field zoomed out.
class WaveDescendingFencePairs : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t ROWS = 20;
    static constexpr float ZOOMED_OUT = ringloops::WIDE_ZOOM;

    WaveDescendingFencePairs();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveDescendingFencePairs, local_preCreateWave)
    OXA_WAVE_CALL(WaveDescendingFencePairs, local_createWave)

    // The banner, then the wider field of variant 1; the fence grid shares
    // it.
    static void announceZoomedInVariant1(Wave& wave);
};
