#pragma once

#include "game/core/Wave.h"

// Five arcs of gromlets hanging below a point above the screen, sliding along
// their arcs in turn from left and from right; the second layout zooms out
// and shields every gromlet with a bubble.
class WaveGromletRings : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveGromletRings();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveGromletRings, local_preCreateWave)
    OXA_WAVE_CALL(WaveGromletRings, local_createWave)
};
