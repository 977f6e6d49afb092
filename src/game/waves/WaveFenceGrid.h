#pragma once

#include "game/core/Wave.h"

// Ten rows of gromlets come straight down, one every 2 s, joined across by
// fences and most of them upward to the gromlet above, a descending grid of
// beams with gaps here and there; the last rows are narrower. Variant 1:
// rows of five metal gromlets in a field zoomed out.
class WaveFenceGrid : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t ROWS = 10;

    WaveFenceGrid();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveFenceGrid, local_preCreateWave)
    OXA_WAVE_CALL(WaveFenceGrid, local_createWave)
};
