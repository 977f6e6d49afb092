#pragma once

#include "game/core/Wave.h"

class Enemy;

// Four rings of enemies turn round a centre that rolls quickly from side
// to side in the upper half: astronauts close in, then chick saucers,
// gromlets and chicks outermost, each ring faster than the one inside it.
// The enemies stream in one at a time from beyond the upper edges; the
// gromlet and chick levels come in several rings, the next entering once
// the one before is gone.
class WaveRollingBall : public Wave {
public:
    OXA_DECLARE_CLASS()

    // The levels' enemy kinds, inside out.
    enum EnemyType : int32_t { ASTRONAUT = 0, SAUCER = 1, GROMLET = 2, CHICK = 3 };

    WaveRollingBall();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveRollingBall, local_createWave)

    // A level's enemy, set up but in no list yet; any other type is fatal.
    Enemy* helper_createEnemy(int32_t type);
};
