#pragma once

#include "game/core/Wave.h"

// Three concentric rings of enemies fly in from beyond the edges and circle
// the field, every four seconds blending from one shape to the next:
// ellipse, star, rectangle, star, and round again. The middle stays free.
// The second variant views the field wider and sends tougher rings.
class WaveSurroundMorph : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveSurroundMorph();

    // The banner, the wide view in the second variant, and the SAFE ZONE
    // label in the middle.
    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveSurroundMorph, local_preCreateWave)
    OXA_WAVE_CALL(WaveSurroundMorph, local_createWave)
};
