#pragma once

#include "game/core/Wave.h"

// Two interleaved grids of small square circuits in a wide view: pairs of
// chicks circle anticlockwise on a five by five grid, with a pair of
// astronauts on the middle square, and pairs of gromlets clockwise on a
// four by four grid offset by half a cell, so the two weave through each
// other where the squares overlap.
class WaveOverlappingSquares : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveOverlappingSquares();

    // The banner, then the wide view.
    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveOverlappingSquares, local_preCreateWave)
    OXA_WAVE_CALL(WaveOverlappingSquares, local_createWave)
};
