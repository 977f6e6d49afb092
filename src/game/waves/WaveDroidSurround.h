#pragma once

#include "game/core/Wave.h"

// Supply trains run once round an ellipse about the ships, counter-
// clockwise, on four paths that come in from the four sides and leave on
// the far ones. Variant 0 sends three long trains one after another;
// variant 1 two batches of four shorter trains, one on every path, that
// ring the field together.
class WaveDroidSurround : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t PATHS = 4;

    WaveDroidSurround();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveDroidSurround, local_preCreateWave)
    OXA_WAVE_CALL(WaveDroidSurround, local_createWave)
};
