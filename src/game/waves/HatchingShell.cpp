/*
 * Puts a creature into a shell and gives it its wander route in the same call. Both overloads use
 * HATCHED_WANDER, so a change there alters gromlets and chicks alike.
 */
#include "game/waves/HatchingShell.h"

#include "game/core/Navigator.h"

namespace hatching {

void hold(EggshellCoin& shell, Gromlet& gromlet, const GromletLook& look)
{
    shell.rpc_local_setHeldEnemy(static_cast<Enemy*>(&gromlet));
    gromlet.rpc_local_setSkinStyle(look.bodyStyle, look.frame);
    gromlet.rpc_local_setLookMode(look.lookMode);
    formation::move(&gromlet).angleMode(Navigator::ANGLE_BANK_HALF).repeat(2).wander(HATCHED_WANDER);
}

void hold(EggshellCoin& shell, Chick& chick)
{
    shell.rpc_local_setHeldEnemy(static_cast<Enemy*>(&chick));
    formation::move(&chick).angleMode(Navigator::ANGLE_BANK_HALF).repeat(2).wander(HATCHED_WANDER);
}

}  // namespace hatching
