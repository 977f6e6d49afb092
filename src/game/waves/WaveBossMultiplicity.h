#pragma once

#include "game/core/Wave.h"

// The eleventh star system's boss fight, zoomed out: one giant chick in a
// multiplying group. Each member that dies bursts into several of the next
// smaller kind, down to the chicks, 175 enemies in all; the wave ends with
// the last of them.
class WaveBossMultiplicity : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr float ZOOMED_OUT = 2.0f;

    WaveBossMultiplicity();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveBossMultiplicity, local_preCreateWave)
    OXA_WAVE_CALL(WaveBossMultiplicity, local_createWave)
    // A weary pilot once the field is clear.
    void local_clearWave() override;
    OXA_WAVE_CALL(WaveBossMultiplicity, local_clearWave)
};
