#pragma once

#include "game/core/Wave.h"

// Two formations of pylons, four and then five, drifting to and fro along
// the middle of the field: a chick saucer above and a heavy barrier below,
// joined by a fence that flashes on for 1 s in every 5 s, the pylons one
// after another. No slot of the campaign plays it; it is started by its
// class.
class WaveToDo2 : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveToDo2();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveToDo2, local_preCreateWave)
    OXA_WAVE_CALL(WaveToDo2, local_createWave)
};
