#include "game/bosses/EggCannonBody.h"

#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "game/core/GameResources.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(EggCannonBody, 0x9368AB5E, Renderable);

EggCannonBody::EggCannonBody()
{
    pSkin = findSkin(u"bossEggCannon", 0);
    scale = {BODY_SCALE, BODY_SCALE, 1};
    updateVisuals();
}

// The cannon places the body as it ticks, and the body stays where it was
// left once the cannon is gone: a peer that joins later takes the place,
// whole, from its first full state. Play copies leave it out, as older
// recordings do.
void EggCannonBody::netSerializeContents(Packet& packet)
{
    Renderable::netSerializeContents(packet);
    if (!packet.bWholeValues)
        return;
    packet.doFloat(position.x);
    packet.doFloat(position.y);
    packet.doFloat(position.z);
    if (packet.bWriting)
        return;
    if (!(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z))) {
        position = {0, 0, 0};
        packet.fail();
        return;
    }
    updateVisuals();
}
