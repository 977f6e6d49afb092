#pragma once

#include "game/core/Wave.h"

// Three wandering carriers, each with a gromlet on its back and a ring of four
// chicks round it; shot rings and gromlets are replaced until each column
// has sent sixteen chicks and four gromlets.
class WaveGromletsNChicks : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveGromletsNChicks();

    void local_createWave() override;
};
