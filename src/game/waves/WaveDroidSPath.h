#pragma once

#include "game/core/Wave.h"

// Two long supply trains, one after the other, wind along one path: up from
// below the field on one side, over the top, down through the middle and
// down the other side. Variant 1 mirrors the path and closes each train
// with an armed droid.
class WaveDroidSPath : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t TRAINS = 2;
    static constexpr int32_t MEMBERS = 24;

    WaveDroidSPath();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveDroidSPath, local_preCreateWave)
    OXA_WAVE_CALL(WaveDroidSPath, local_createWave)
};
