/*
 * Throws out a spinning piece of food that bounces until it rests or is caught, then adds points
 * and food units to the player. netPostReplicate takes units, points and skin from the type, so it
 * needs the type set first; local_collect relies on those values. The spin is each peer's own,
 * while the motion follows the server's bounces.
 */
#include "game/enemies/CollectibleFood.h"

#include "engine/base/Angles.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "game/effects/EffectSupport.h"
#include "game/records/Stats.h"
#include "game/core/PlayerInfo.h"
#include "game/effects/SoundAt.h"

OXA_REGISTER_CLASS_ID(CollectibleFood, 0xE75F9EEA, Collectible);
OXA_REGISTER_RPC(CollectibleFood, local_spawn, 0x29CF6C52);
OXA_REGISTER_RPC(CollectibleFood, local_setMotion, 0x6D568DA9);
OXA_REGISTER_RPC(CollectibleFood, local_collect, 0xBB71BA30);

// A random value of 0.75 gives a spin of pi, half a turn per second; 0.25 gives the same speed the
// other way.
CollectibleFood::CollectibleFood() : spin(effects::randomUnit() * 4 * PI - 2 * PI), angle(effects::randomUnit() * 2 * PI)
{
    acceleration = {0, GRAVITY, 0};
}

void CollectibleFood::local_spawn(int32_t newType, Half x, Half y, Unsent z)
{
    type = newType;
    throwFrom(x, y, z);
}

void CollectibleFood::tick(double time, double dt)
{
    Collectible::tick(time, dt);
    angle += spin * float(dt);
    // Set before the bounce, whose updateVisuals then covers both the turn and the move.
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
    // Counted here and not in local_spawn, because the units are still 0 until the lines above
    // have read the table.
    waveStats().foodSpawned += units;
}

void CollectibleFood::local_collect(CollisionCircle* circle)
{
    Collectible::local_collect(circle);
    if (PlayerInfo* player = playerOf(circle)) {
        // The call carries the new total, not the gain: 48 units and a type 1 item send 58.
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
    // Type 9 must be caught here, before the test for types above 5, which leaves 6 to 8 for the
    // large sounds and 0 and 2 to 5 for the small ones.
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
}

void CollectibleFood::listPeerValues(PeerValues& values) const
{
    Collectible::listPeerValues(values);
    values.own(rotation);
}
