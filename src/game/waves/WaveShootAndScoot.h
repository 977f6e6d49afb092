#pragma once

#include "game/core/Wave.h"

// Saucers piloted by aliens come one after another from the left or right
// edge, stop over the field, warn for a second, fire their beam straight
// down and fly back out the way they came. Variant 1 sends more of them,
// faster, in a field zoomed out.
class WaveShootAndScoot : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveShootAndScoot();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveShootAndScoot, local_preCreateWave)
    OXA_WAVE_CALL(WaveShootAndScoot, local_createWave)
};
