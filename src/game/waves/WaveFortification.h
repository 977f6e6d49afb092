#pragma once

#include "game/core/Wave.h"

// A fortress of three nested barrier walls with a patrol walking to and fro
// behind each, and a safebox hovering in the keep that goes shortly after
// the last patroller.
class WaveFortification : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t LAYERS = 3;

    WaveFortification();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveFortification, local_createWave)
};
