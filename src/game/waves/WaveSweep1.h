#pragma once

#include "game/core/Wave.h"

// Sixty-four gromlets on eight tracks sweep round the field for ever: in
// from the left and out to the right, up from below and out over the top,
// back along the track on the other side of the centre and down again,
// resting off screen for a second after each leg. The tracks bow away from
// the centre, which stays nearly free.
class WaveSweep1 : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveSweep1();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveSweep1, local_preCreateWave)
    OXA_WAVE_CALL(WaveSweep1, local_createWave)
};

// The banner both sweep waves show: the second variant looks from further
// out, and a safe zone rings the centre of the field.
void announceSweep(Wave& wave);
