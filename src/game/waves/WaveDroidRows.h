#pragma once

#include "game/core/Wave.h"

// A highway of four rows of eight droids streams sideways for ever, the
// rows alternating in direction, hung from an anchor that glides down from
// above and sways on a figure-eight. The top row's even droids are armed.
// Nothing leaves: the wave lasts until every droid is destroyed.
class WaveDroidRows : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t ROWS = 4;
    static constexpr int32_t PER_ROW = 8;

    WaveDroidRows();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveDroidRows, local_preCreateWave)
    OXA_WAVE_CALL(WaveDroidRows, local_createWave)
};
