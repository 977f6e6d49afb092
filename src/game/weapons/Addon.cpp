/*
 * Keeps an object circling its player's ship and ends a shield when it crashes. Each frame
 * AddonPanShield advances its orbit angle, places itself by that angle plus its offset, and only
 * then lets the host test for crashes at the new position. A crash comes back through
 * local_onCrash, where the host alone marks the pan dead. Because peers advance the angle
 * separately, the host sends out its own value at intervals.
 */
#include "game/weapons/Addon.h"

#include "engine/app/Oxa.h"
#include "engine/base/Angles.h"
#include "engine/base/EngineCore.h"
#include "engine/net/NetRole.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "engine/object/ResourceManager.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/PlayerObject.h"
#include "game/weapons/SheetFrames.h"

#include <algorithm>
#include <cmath>

OXA_REGISTER_CLASS_ID(Addon, 0x91FD4AC6, GameObject);
OXA_REGISTER_CLASS_ID(AddonPanShield, 0x83C84A5E, Addon);
OXA_REGISTER_RPC(AddonPanShield, local_construct, 0xE5F3EC46);
OXA_REGISTER_RPC(AddonPanShield, local_syncAngle, 0x90B79FBE);
OXA_REGISTER_RPC(AddonPanShield, local_onCrash, 0x3C8E4F69);
OXA_REGISTER_RPC(Addon, local_setOwner, 0x28128EAE);

namespace {

// The pan's circle sits on its head, away from the handle.
constexpr float PAN_CIRCLE_OFFSET = -14.0f;
constexpr float PAN_CIRCLE_RADIUS = 22.0f;
// Clients' orbits are corrected every this many network ticks.
constexpr int32_t SYNC_TICKS = 100;

}  // namespace

PlayerObject* Addon::ownerShip() const
{
    const GameController* controller = GameController::current();
    const PlayerInfo* owner = playerOwnerOrNull();
    if (!controller || !controller->ships || !owner)
        return nullptr;
    for (BasicLink* link = controller->ships->firstChild; link; link = link->next) {
        auto* ship = dynamic_cast<PlayerObject*>(static_cast<OxaBase*>(link));
        if (ship && ship->playerOwnerOrNull() == owner)
            return ship;
    }
    return nullptr;
}

float Addon::advanceOrbit(float orbitAngle, float angularSpeed, double dt)
{
    // fmod keeps the sign of its first argument, so a negative speed needs the correction: 0.1 -
    // 0.3 gives -0.2, which becomes about 6.08.
    const float advanced = std::fmod(orbitAngle + angularSpeed * float(dt), TWO_PI);
    return advanced < 0 ? advanced + TWO_PI : advanced;
}

void Addon::placeOnOrbit(float angle, float radius)
{
    // Without a ship the object stays at its last position, but its visuals are still updated.
    if (const PlayerObject* ship = ownerShip())
        position = ship->position + Vec3(std::cos(angle), std::sin(angle), 0) * radius;
    updateVisuals();
}

bool Addon::isOrbitSyncTick()
{
    const auto* role = dynamic_cast<const NetRole*>(THEROLE);
    // Without bTicked, a sync would go out in every frame during which tickCount still stands at a
    // multiple of SYNC_TICKS.
    return role && role->bTicked && role->tickCount % SYNC_TICKS == 0;
}

void Addon::server_endOnCrash()
{
    ServerOnlyGuard guard;
    if (!guard.bSkip)
        bDead = true;
}

AddonPanShield::AddonPanShield() : animPhase(float(oxaRandom()) / 65536.0f)
{
    frames = static_cast<Texture*>(OXA->resourceManager->find(true, u"fryingPan"));
    if (!frames->skins.empty())
        pSkin = frames->skins.front();
}

void AddonPanShield::local_construct(PlayerInfo* owner, Half radius, Half speed, Half offset)
{
    GameObject::rpc_local_setOwner(owner);
    orbitRadius = radius;
    angularSpeed = speed;
    angleOffset = offset;
    auto* circle = new CollisionCircle;
    GameController::registerNew(circle);
    circle->rpc_local_construct(this, PAN_CIRCLE_OFFSET, 0.0f, Unsent(0), PAN_CIRCLE_RADIUS);
    circle->rpc_local_netPostReplicate();
    circle->rpc_local_netPostInitialState();
}

void AddonPanShield::netPostReplicate()
{
    registerCollisionCircles(GameController::current()->playerHitList);
}

void AddonPanShield::local_onCrash(CollisionCircle*, CollisionCircle*)
{
    server_endOnCrash();
}

void AddonPanShield::tick(double, double dt)
{
    orbitAngle = advanceOrbit(orbitAngle, angularSpeed, dt);
    const float a = orbitAngle + angleOffset;
    // Gives rotation 0 when the pan is straight above the ship, at a = pi / 2, and turns it with
    // the orbit from there.
    rotation.z = a - HALF_PI;
    placeOnOrbit(a, orbitRadius);
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip) {
            // The angle goes out without angleOffset, which each peer adds for itself in its own
            // tick.
            if (isOrbitSyncTick())
                rpc_local_syncAngle(orbitAngle);
            checkCrashCollisions(GameController::current()->enemyHitList);
        }
    }
    if (THEROLE->isClient())
        animate(dt);
}

// Back and forth through the frames once a second.
void AddonPanShield::animate(double dt)
{
    animPhase = std::fmod(animPhase + float(dt), 1.0f);
    const int n = sheetFrameCount(frames);
    // The smaller of phase and 1 - phase rises to 0.5 and falls again, so with n = 5 the phases
    // 0.25, 0.5 and 0.75 show frames 2, 4 and 2; the index cannot pass n - 1.
    showSheetFrame(*this, frames, int(float(n - 1) * 2 * std::min(animPhase, 1 - animPhase)));
}

void AddonPanShield::listPeerValues(PeerValues& values) const
{
    Addon::listPeerValues(values);
    values.own(pSkin);
}

void AddonPanShield::netSerializeContents(Packet& packet)
{
    GameObject::netSerializeContents(packet);
    // Reading and writing share this order, so both ends must agree on any change to it. animPhase
    // is not sent here.
    packet.doFloat16(angularSpeed);
    packet.doFloat16(orbitAngle);
    packet.doFloat16(angleOffset);
    packet.doFloat16(orbitRadius);
}
