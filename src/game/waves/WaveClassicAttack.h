#pragma once

#include "game/core/Wave.h"

// A block of eight columns and three rows sways in the upper half of the
// field; column after column swoops to the bottom edge and back, and each
// slot is refilled twice, by a gromlet and then a metal gromlet.
class WaveClassicAttack : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveClassicAttack();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveClassicAttack, local_createWave)
};
