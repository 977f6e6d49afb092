/*
 * Moves a curved strip around its ship and ends it when it touches an enemy. Construction sets the
 * orbit, bends the skin to fit it and attaches one collision circle. Each tick then turns the
 * strip on every peer, while the host alone sends angle corrections and looks for crashes.
 */
#include "game/weapons/SpinShield.h"

#include "engine/base/Logger.h"
#include "engine/media/Skin.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/GameResources.h"
#include "game/effects/BendSkin.h"

#include <numbers>

OXA_REGISTER_CLASS_ID(SpinShield, 0x099659B3, Addon);
OXA_REGISTER_RPC(SpinShield, local_construct, 0x0B3057DB);
OXA_REGISTER_RPC(SpinShield, local_syncAngle, 0xBE983A33);
OXA_REGISTER_RPC(SpinShield, local_onCrash, 0xA293F43E);

namespace {

constexpr int LEFT_MIDDLE = 4;

}  // namespace

void SpinShield::local_construct(PlayerInfo* owner, Half newOrbitRadius, Half newAngularSpeed,
                                 Half newAngleOffset)
{
    // Written as a negation so that NaN is refused too, which a test for <= 0 would let through.
    if (!(newOrbitRadius > 0)) {
        oxaLog(u"SpinShield::local_construct", u"A spin shield without a positive radius is refused.");
        ServerOnlyGuard guard;
        if (!guard.bSkip)
            bDead = true;
        return;
    }
    GameObject::rpc_local_setOwner(owner);
    angularSpeed = newAngularSpeed;
    angleOffset = newAngleOffset;
    orbitRadius = newOrbitRadius;
    bendStrip();
    auto* circle = new CollisionCircle;
    GameController::registerNew(circle);
    // bendStrip has to come first: the circle's centre is the strip's middle carried through the
    // bend.
    const Vec3 centre = pSkin ? pSkin->deformPoint(0, 0, 0) : Vec3();
    circle->rpc_local_construct(this, centre.x, centre.y, Unsent(centre.z), CIRCLE_RADIUS);
    circle->rpc_local_netPostReplicate();
    circle->rpc_local_netPostInitialState();
    ServerOnlyGuard guard;
    if (!guard.bSkip)
        bHidden = true;
}

// The strip lies on the circle it travels, placed by its left end's middle.
void SpinShield::bendStrip()
{
    // netPostReplicate also comes here, possibly for an object refused in local_construct whose
    // radius would break the division below.
    if (!(orbitRadius > 0))
        return;
    // The skin is built once; later calls find it and only set the bend again.
    auto* bend = dynamic_cast<BendSkin*>(pSkin);
    if (!bend) {
        bend = new BendSkin;
        bend->numSegments = SEGMENTS;
        bend->setSourceSkin(findSkin(u"energyPull2", 0));
        bend->allocate();
        pSkin = bend;
        bOwnsSkin = true;
    }
    // Arc angle is length over radius: a width of 64 at radius 128 bends by 0.5 radians.
    bend->setBend(bend->width / orbitRadius);
    bend->setAnchor(LEFT_MIDDLE);
    updateVisuals();
}

void SpinShield::netPostReplicate()
{
    registerCollisionCircles(GameController::current()->playerHitList);
    bendStrip();
}

void SpinShield::local_onCrash(CollisionCircle*, CollisionCircle*)
{
    server_endOnCrash();
}

void SpinShield::tick(double, double dt)
{
    orbitAngle = advanceOrbit(orbitAngle, angularSpeed, dt);
    const float a = angleOffset + orbitAngle;
    // The quarter turn lays the strip across the radius, along its path.
    rotation.z = a + std::numbers::pi_v<float> / 2;
    placeOnOrbit(a, orbitRadius);
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    // Clients turn the angle themselves between these corrections, which remove any drift.
    if (isOrbitSyncTick())
        rpc_local_syncAngle(orbitAngle);
    checkCrashCollisions(GameController::current()->enemyHitList);
}

void SpinShield::netSerializeContents(Packet& packet)
{
    GameObject::netSerializeContents(packet);
    packet.doFloat16(angularSpeed);
    packet.doFloat16(orbitAngle);
    packet.doFloat16(angleOffset);
    packet.doFloat16(orbitRadius);
}
