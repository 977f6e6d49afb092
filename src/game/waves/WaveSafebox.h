#pragma once

#include "game/core/Wave.h"

// One container for each variant step (one to three) crosses the field
// three times outside the edges, from side to side at random heights, and
// leaves unless it is broken open for its satellites.
class WaveSafebox : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr int CROSSINGS = 3;

    WaveSafebox();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveSafebox, local_createWave)

private:
    void remindOfTheSatellites();
};
