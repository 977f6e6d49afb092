#include "game/bosses/EggCannonBody.h"

#include "engine/object/ObjectRegistry.h"
#include "game/core/GameResources.h"

OXA_REGISTER_CLASS(EggCannonBody, Renderable);

EggCannonBody::EggCannonBody()
{
    pSkin = findSkin(u"bossEggCannon", 0);
    scale = {BODY_SCALE, BODY_SCALE, 1};
    updateVisuals();
}
