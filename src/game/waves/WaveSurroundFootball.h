#pragma once

#include "game/core/Wave.h"

// Thirty-two gromlets circle the field on a wide ellipse round a fence of
// bent barriers, and pass a football across the middle, each pass to the
// gromlet opposite or one step past it. The second variant passes a second
// ball, colours the gromlets by quarter and fences them with tougher
// barriers.
class WaveSurroundFootball : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveSurroundFootball();

    // The banner and the SAFE ZONE label in the middle.
    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveSurroundFootball, local_preCreateWave)
    OXA_WAVE_CALL(WaveSurroundFootball, local_createWave)
};
