#pragma once

#include "game/core/Wave.h"

#include <cstdint>

class Eggshell;

// Thirty shells of three sizes drift slowly across the field, all one way
// roughly down the view, one entering every second. Each holds a creature
// by its size (a chick, a gromlet, a saucer piloted by a chick) that
// wanders the field once the shell breaks; an unbroken shell drifts out
// and takes its creature with it.
class WaveEggshells : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t SHELLS = 30;

    WaveEggshells();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveEggshells, local_createWave)

    // Small shells are the most frequent: the class of a uniform draw in
    // [0, 1).
    static int32_t sizeClassOf(float r);

private:
    // The creature of the class, held by the shell.
    static void hatchlingOf(int32_t sizeClass, Eggshell& shell);
};
