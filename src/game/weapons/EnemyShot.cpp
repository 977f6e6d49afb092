/*
 * Tests a shot against the ships before its visibility, so one leaving the view can still hit.
 */
#include "game/weapons/EnemyShot.h"

#include "engine/object/ExecutionGuard.h"
#include "game/enemies/Visibility.h"
#include "game/weapons/Egg.h"

bool serverHitShips(Bullet& shot, float reach)
{
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return false;
    Egg::hitFirstShip(shot, reach);
    return !isVisibleNow(shot);
}
