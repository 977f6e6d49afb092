#pragma once

#include "game/core/Wave.h"

// Five rings of 2 to 6 creatures, one ring after another, ride a large oval
// round the players' area, each creature fenced to the next: a polygon of
// beams that turns round the ships, its fences switching on one after
// another and then a single gap travelling round it.
class WaveSurroundFences : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t RINGS = 5;

    WaveSurroundFences();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveSurroundFences, local_createWave)
};
