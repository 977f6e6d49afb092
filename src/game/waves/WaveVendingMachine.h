#pragma once

#include "game/core/Wave.h"

// A machine of nine columns hangs from an anchor that sways on a
// figure-eight: five stacks of twelve gromlets (or shells holding metal
// gromlets) that slide down to close the gaps shots leave, and four
// dividers of upright barriers between them.
class WaveVendingMachine : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t COLUMNS = 9;
    static constexpr int32_t STACK_COUNT = 12;
    static constexpr int32_t DIVIDER_COUNT = 4;

    WaveVendingMachine();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveVendingMachine, local_createWave)
};
