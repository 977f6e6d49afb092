/*
 * Steps the anchor's navigator, copies the resulting place and only then runs Enemy::tick, so the
 * base class works with this tick's position.
 */
#include "game/enemies/EnemyAnchor.h"

#include "engine/base/EngineCore.h"
#include "game/core/Navigator.h"

OXA_REGISTER_CLASS_ID(EnemyAnchor, 0x051088CC, Enemy);

EnemyAnchor::EnemyAnchor()
{
    bCountsForStats = false;
    bPrimary = false;
    if (OXA_CORE->debugLevel & DEBUG_ENEMIES)
        color = DEBUG_COLOUR;
}

void EnemyAnchor::tick(double time, double dt)
{
    if (navigator)
        navigator->tick(time, dt);
    followNavigator(0);
    Enemy::tick(time, dt);
}
