#pragma once

#include "game/core/Wave.h"

// Thirty-two gromlets, eight columns of four, dive into place from above and
// ride as one block on a figure of eight about the middle of the field. The
// campaign never plays it; the class registry makes it by name.
class Wave01 : public Wave {
public:
    OXA_DECLARE_CLASS()

    Wave01();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(Wave01, local_preCreateWave)
    OXA_WAVE_CALL(Wave01, local_createWave)
};
