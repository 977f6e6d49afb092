#pragma once

#include "game/core/Wave.h"

// One large turning wheel sways slowly in the upper half: an astronaut in
// a big bubble at its hub, eight pods on its rim, each a gromlet in a
// bubble with five chicks circling it. A bubble swallows shots and bursts
// only once what it guards is gone, so the pods' chicks fall first, then
// their gromlets, and only then is the astronaut open to fire.
class WaveBubbleBath : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveBubbleBath();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveBubbleBath, local_createWave)
};
