#pragma once

#include "game/core/Wave.h"

#include <array>

class EnemyAnchor;

// Three wandering carriers, each with a gromlet on its back and a ring of four
// chicks round it; shot rings and gromlets are replaced until each column
// has sent sixteen chicks and four gromlets.
class WaveGromletsNChicks : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveGromletsNChicks();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveGromletsNChicks, local_createWave)

    static constexpr int COLUMNS = 3;

    // The three carriers that wander in neighbouring boxes of the field, from
    // left to right, and the unturning centres of the rings round them; the
    // second form of the wave builds on them too.
    struct Carriers {
        std::array<EnemyAnchor*, COLUMNS> wanderers;
        std::array<EnemyAnchor*, COLUMNS> ringCentres;
    };
    // The boxes reach from the bottom given, a share of the field's top, to
    // most of the way up.
    static Carriers spawnCarriers(float boxBottom);
};
