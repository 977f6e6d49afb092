#pragma once

#include "game/core/Wave.h"

// Eighty coin shells in eight streams dive from above, whirl once round the
// centre of the field on loops of eight sizes and climb back out, and after
// a rest above the screen come round again until they are shot. In the
// second variant the whirl turns the other way at half the pace and every
// shell holds an enemy that flies free when the shell breaks.
class WaveCyclone : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveCyclone();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveCyclone, local_createWave)
};
