#pragma once

#include "game/core/Wave.h"

// Convoys of a gromlet's saucer and its chicks cross the field one after
// another, each climbing or dropping at a column of its own on the way.
class WaveEnemyCrossing : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveEnemyCrossing();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveEnemyCrossing, local_createWave)
};
