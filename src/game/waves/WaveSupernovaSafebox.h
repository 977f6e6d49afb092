#pragma once

#include "game/core/Wave.h"

// Among the supernova's debris a container crosses the field once, right
// to left, while ten large rocks fly past.
class WaveSupernovaSafebox : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr int ROCKS = 10;

    WaveSupernovaSafebox();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveSupernovaSafebox, local_preCreateWave)
    OXA_WAVE_CALL(WaveSupernovaSafebox, local_createWave)
};
