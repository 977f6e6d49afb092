#pragma once

#include "game/enemies/Chick.h"
#include "game/enemies/Eggshell.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/FormationScript.h"

#include <cstdint>

// A coin shell, in no list yet, that holds a gromlet; once the shell breaks
// the gromlet wanders over the field from where it broke.
namespace hatching {

// How a creature that leaves its shell wanders over the field.
inline constexpr formation::WanderSpec HATCHED_WANDER = {
    .speed = 100, .left = -0.8f, .top = 0.8f, .right = 0.8f, .bottom = -0.5f, .tangentLength = 200};

struct GromletLook {
    int32_t bodyStyle = Gromlet::STYLE_STRIPES;
    int32_t frame = 0;
    int32_t lookMode = Gromlet::LOOK_AT_PLAYER;
};

// Gives the shell the gromlet, which joins no list while it is held.
void hold(EggshellCoin& shell, Gromlet& gromlet, const GromletLook& look);
// The same with a chick, which keeps its own look.
void hold(EggshellCoin& shell, Chick& chick);

template <class T>
EggshellCoin* shellWithGromlet(float scale, const GromletLook& look)
{
    auto* shell = formation::registered<EggshellCoin>();
    shell->rpc_local_construct(scale, int32_t(0));
    formation::postReplicate(*shell);
    T* gromlet = formation::registered<T>();
    gromlet->rpc_local_construct();
    formation::postReplicate(*gromlet);
    hold(*shell, *gromlet, look);
    return shell;
}

}  // namespace hatching
