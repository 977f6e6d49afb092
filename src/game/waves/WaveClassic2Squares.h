#pragma once

#include "game/core/Wave.h"

// Twelve columns of eight chicks swoop down from above the middle of the top
// edge into two blocks of six columns, one on each side, where every chick
// hovers on a small figure of eight. The campaign never plays it; the class
// registry makes it by name.
class WaveClassic2Squares : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveClassic2Squares();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveClassic2Squares, local_createWave)
};
