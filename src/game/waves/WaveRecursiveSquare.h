#pragma once

#include "game/core/Wave.h"

class Enemy;

// Sixty-four gromlets in a fractal: four squares of four squares of four,
// carried by invisible carriers. Every square turns its members a corner
// further every five seconds, and a bomb sinks into the middle. The
// second variant uses metal gromlets, turns every level the same way and
// lets the inner squares turn with their carriers.
class WaveRecursiveSquare : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveRecursiveSquare();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveRecursiveSquare, local_createWave)

    // One square of four members round the parent; members too large to be
    // leaves carry a square of their own. (x, y) is the square's reference
    // point, which only colours the gromlets.
    void helper(float x, float y, float size, Enemy* parent, int direction);
};
