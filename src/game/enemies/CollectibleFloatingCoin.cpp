/*
 * Moves a coin in a straight line at the speed given by its spawn until it is caught, leaves the
 * field or runs out of time. The server decides the removal, while clients turn the coin and step
 * through its frames. Value, look and catch come from the static helpers of CollectibleCoin, with
 * the types shifted by one.
 */
#include "game/enemies/CollectibleFloatingCoin.h"

#include "engine/base/EngineCore.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "game/effects/EffectSupport.h"
#include "game/records/Stats.h"
#include "game/core/GameController.h"
#include "game/enemies/CollectibleCoin.h"
#include "game/enemies/Visibility.h"

#include <numbers>

OXA_REGISTER_CLASS_ID(CollectibleFloatingCoin, 0xD8CECBDF, Collectible);
OXA_REGISTER_RPC(CollectibleFloatingCoin, local_spawn, 0x8DBFB387);
OXA_REGISTER_RPC(CollectibleFloatingCoin, local_collect, 0x1F620165);

CollectibleFloatingCoin::CollectibleFloatingCoin()
{
    frames = findSheet(u"coin");
    showFrame(*this, frames, 0);
    phase = randomPhase();
}

void CollectibleFloatingCoin::local_spawn(int32_t newType, Half x, Half y, Unsent z, Half vx, Half vy, Unsent vz)
{
    type = newType;
    setPosition(x, y, z);
    velocity = {vx, vy, vz};
    // Drawn by each peer for itself, not from the synchronised generator, which is why
    // listPeerValues names the rotation as the peer's own.
    rotation.z = effects::randomUnit() * 2 * std::numbers::pi_v<float>;
    updateVisuals();
    ++waveStats().coinsSpawned;
}

void CollectibleFloatingCoin::tick(double time, double dt)
{
    Collectible::tick(time, dt);
    position = position + velocity * float(dt);
    updateVisuals();
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip) {
            if (hasLeftTheField())
                bDead = true;
            // The countdown runs on the server only and is not serialised, so the lifetime on
            // other peers keeps its starting value and means nothing there.
            lifetime -= dt;
            if (lifetime < 0)
                bDead = true;
        }
    }
    if (!THEROLE->isClient())
        return;
    animate(dt, frames);
    // The turn comes after the update for the move, so the visuals are updated a second time
    // below.
    rotation.z += SPIN * float(dt);
    updateVisuals();
}

bool CollectibleFloatingCoin::hasLeftTheField()
{
    if (isVisibleNow(*this))
        return false;
    const std::array<float, 4>& field = GameController::current()->playRect;
    const Vec3& p = position;
    // A coin beyond an edge but heading back is kept: right of the field, a velocity.x of -10
    // stays and +10 goes. Zero speed counts as leaving, so a coin standing still out there is
    // removed too.
    return (p.x > field[2] && velocity.x >= 0) || (p.x < field[0] && velocity.x <= 0) ||
           (p.y > field[1] && velocity.y >= 0) || (p.y < field[3] && velocity.y <= 0);
}

void CollectibleFloatingCoin::netPostReplicate()
{
    if (!isKnownType(isValidType(type), u"CollectibleFloatingCoin::netPostReplicate"))
        return;
    // The check above leaves types 1 to 3, hence indices 0 to 2: type 3 is worth 10000 points.
    CollectibleCoin::dress(*this, CollectibleCoin::TYPES[type - 1]);
}

void CollectibleFloatingCoin::local_collect(CollisionCircle* circle)
{
    CollectibleCoin::collectCoin(*this, circle);
}

void CollectibleFloatingCoin::listPeerValues(PeerValues& values) const
{
    Collectible::listPeerValues(values);
    values.own(pSkin);
    values.own(rotation);
}

void CollectibleFloatingCoin::netSerializeContents(Packet& packet)
{
    Collectible::netSerializeContents(packet);
    codeType(packet, type, &isValidType, TYPE_NONE);
    codeVelocity(packet);
}

