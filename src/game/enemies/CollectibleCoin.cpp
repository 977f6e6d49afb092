/*
 * Throws out a coin that bounces under gravity until it rests or is caught, and pays points by its
 * type. local_spawn sets the type and a random motion; netPostReplicate turns the type into
 * colour, points and scale. dress and collectCoin take the base class, so that
 * CollectibleFloatingCoin can share them.
 */
#include "game/enemies/CollectibleCoin.h"

#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "game/records/Stats.h"
#include "game/effects/SoundAt.h"

OXA_REGISTER_CLASS_ID(CollectibleCoin, 0xE75DF90B, Collectible);
OXA_REGISTER_RPC(CollectibleCoin, local_spawn, 0x87F9A3B3);
OXA_REGISTER_RPC(CollectibleCoin, local_collect, 0x199BF191);
OXA_REGISTER_RPC(CollectibleCoin, local_setMotion, 0x5CE818AA);

CollectibleCoin::CollectibleCoin()
{
    acceleration = {0, GRAVITY, 0};
    frames = findSheet(u"coin");
    showFrame(*this, frames, 0);
    phase = randomPhase();
}

void CollectibleCoin::local_spawn(int32_t newType, Half x, Half y, Unsent z)
{
    type = newType;
    throwFrom(x, y, z);
    ++waveStats().coinsSpawned;
}

void CollectibleCoin::tick(double time, double dt)
{
    Collectible::tick(time, dt);
    bounceAndTell(*this, dt);
    animate(dt, frames);
}

void CollectibleCoin::dress(Collectible& coin, const CoinType& kind)
{
    coin.color = COLOUR;
    coin.points = kind.points;
    // Type 0 is set to 0.6, while type 2 has 0 in the table and skips the call.
    if (kind.scale > 0)
        coin.setScaleXY(kind.scale);
}

void CollectibleCoin::netPostReplicate()
{
    // A coin still at TYPE_NONE would index past the end of TYPES, so it returns here without
    // colour, points or scale from the table.
    if (!isKnownType(isValidType(type), u"CollectibleCoin::netPostReplicate"))
        return;
    dress(*this, TYPES[type]);
}

void CollectibleCoin::local_collect(CollisionCircle* circle)
{
    collectCoin(*this, circle);
}

void CollectibleCoin::collectCoin(Collectible& coin, CollisionCircle* circle)
{
    // The qualified name calls the base version directly. A plain virtual call would come back
    // here through the coin's own local_collect and never end.
    coin.Collectible::local_collect(circle);
    playSoundAt(u"coinSound", coin.position, 0, 0.3f);
    ++waveStats().coinsCollected;
}

void CollectibleCoin::listPeerValues(PeerValues& values) const
{
    Collectible::listPeerValues(values);
    values.own(pSkin);
}

void CollectibleCoin::netSerializeContents(Packet& packet)
{
    Collectible::netSerializeContents(packet);
    codeType(packet, type, &isValidType, TYPE_NONE);
    codeVelocity(packet);
}
