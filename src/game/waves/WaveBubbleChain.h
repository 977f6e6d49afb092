#pragma once

#include "game/core/Wave.h"

// A chain of saucers, gromlets and chicks wanders the field, each member
// shielded by a bubble that lasts until the member after it is shot: the
// chain falls from its end.
class WaveBubbleChain : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveBubbleChain();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveBubbleChain, local_createWave)
};
