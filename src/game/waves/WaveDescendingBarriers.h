#pragma once

#include "game/core/Wave.h"

// Eight waving walls slide down through the field, 3 s apart: seven strong
// barriers each, and one weak place (a gromlet, or a shell holding one) at
// a random column, with the weakest barriers beside it.
class WaveDescendingBarriers : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t ROWS = 8;
    static constexpr int32_t COLUMNS = 8;

    WaveDescendingBarriers();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveDescendingBarriers, local_createWave)
};
