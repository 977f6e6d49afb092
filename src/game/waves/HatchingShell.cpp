#include "game/waves/HatchingShell.h"

#include "game/core/Navigator.h"

namespace hatching {

namespace {

constexpr formation::WanderSpec HATCHED_WANDER = {
    .speed = 100, .left = -0.8f, .top = 0.8f, .right = 0.8f, .bottom = -0.5f, .tangentLength = 200};

}  // namespace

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
