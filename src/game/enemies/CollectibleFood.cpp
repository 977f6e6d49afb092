#include "game/enemies/CollectibleFood.h"

#include "engine/base/Angles.h"
#include "engine/base/EngineCore.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "game/records/Stats.h"
#include "game/core/PlayerInfo.h"
#include "game/effects/SoundAt.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(CollectibleFood, 0xE75F9EEA, Collectible);
OXA_REGISTER_RPC(CollectibleFood, local_spawn, 0x29CF6C52);
OXA_REGISTER_RPC(CollectibleFood, local_setMotion, 0x6D568DA9);
OXA_REGISTER_RPC(CollectibleFood, local_collect, 0xBB71BA30);

namespace {


}  // namespace

CollectibleFood::CollectibleFood()
{
    acceleration = {0, GRAVITY, 0};
}

void CollectibleFood::local_spawn(int32_t newType, Half x, Half y, Unsent z)
{
    type = newType;
    throwFrom(x, y, z);
    // The turn travels in the contents that peers compare, so it is shared.
    NetRandom& random = THEROLE->netRandom;
    spin = random.getF(4 * PI) - 2 * PI;
    angle = random.getF(2 * PI);
}

void CollectibleFood::tick(double time, double dt)
{
    Collectible::tick(time, dt);
    angle += spin * float(dt);
    rotation = {0, 0, angle};
    bounceAndTell(*this, dt);
}

void CollectibleFood::netPostReplicate()
{
    if (!isKnownType(isValidType(type), u"CollectibleFood::netPostReplicate"))
        return;
    units = TYPES[type].units;
    points = TYPES[type].points;
    showFrame(*this, findSheet(u"food"), type);
    waveStats().foodSpawned += units;
}

void CollectibleFood::local_collect(CollisionCircle* circle)
{
    Collectible::local_collect(circle);
    if (PlayerInfo* player = playerOf(circle)) {
        player->rpc_local_setFood(player->food + units);
        if (type == TYPE_FEAST)
            player->rpc_local_giveBonus(int32_t(PlayerInfo::BONUS_SUPER_SIZE), 0);
    }
    if (circle)
        playMunch(circle->centre);
    waveStats().foodCollected += units;
}

void CollectibleFood::playMunch(const Vec3& at) const
{
    if (type == 1 || type == TYPE_FEAST)
        playSoundAt(u"eatHuge", at, 0, 0.1f);
    else if (type > 5)
        playGroupAt(u"eatLarges", at, 0, 0.1f);
    else
        playGroupAt(u"eatSmalls", at, 0, 0.1f);
}

void CollectibleFood::netSerializeContents(Packet& packet)
{
    Collectible::netSerializeContents(packet);
    codeType(packet, type, &isValidType, TYPE_NONE);
    codeVelocity(packet);
    // Each peer turns the item on its own from the spawn on: a peer that
    // joins later takes the turn, whole, from its first full state. Play
    // copies leave it out, as older recordings do.
    if (!packet.bWholeValues)
        return;
    packet.doFloat(spin);
    packet.doFloat(angle);
    if (!packet.bWriting && !(std::isfinite(angle) && std::abs(spin) <= 2 * PI)) {
        spin = 0;
        angle = 0;
        packet.fail();
    }
}
