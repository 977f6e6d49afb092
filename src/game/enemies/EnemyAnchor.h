#pragma once

#include "game/enemies/Enemy.h"

// An invisible enemy that only moves: a formation's enemies navigate
// relative to it, so that the whole formation follows its path. It neither
// keeps the wave running nor counts in the statistics.
class EnemyAnchor : public Enemy {
public:
    OXA_DECLARE_CLASS()

    static constexpr uint32_t DEBUG_COLOUR = 0xFFFF00FF;

    EnemyAnchor();

    void tick(double time, double dt) override;
};
