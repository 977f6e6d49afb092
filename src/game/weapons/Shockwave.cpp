#include "game/weapons/Shockwave.h"

#include "engine/base/ErrorManager.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/PlayerInfo.h"
#include "game/weapons/Bullet.h"

#include <algorithm>

OXA_REGISTER_CLASS_ID(Shockwave, 0x0E5957EB, GameObject);
OXA_REGISTER_RPC(Shockwave, local_construct, 0x94123F93);
OXA_REGISTER_RPC(Shockwave, local_hit, 0xE624D386);

Shockwave* Shockwave::server_create(PlayerInfo* owner, const Vec3& at, const Blast& blast)
{
    auto* wave = new Shockwave;
    GameController::registerNew(wave);
    wave->rpc_local_construct(owner, at.x, at.y, Unsent(at.z), blast.maxRadius, blast.startDamage, blast.endDamage,
                              blast.damageKind, blast.rate);
    wave->rpc_local_netPostReplicate();
    wave->rpc_local_netPostInitialState();
    GameController::current()->playerShots->rpc_local_addChild(wave);
    return wave;
}

void Shockwave::local_construct(PlayerInfo* owner, Half x, Half y, Unsent z, Half newMaxRadius,
                                int32_t newStartDamage, int32_t newEndDamage, int32_t newDamageKind, HalfDouble newRate)
{
    GameObject::rpc_local_setOwner(owner);
    position = {x, y, z};
    updateVisuals();
    rate = newRate;
    startDamage = newStartDamage;
    endDamage = newEndDamage;
    maxRadius = newMaxRadius;
    damageKind = newDamageKind;
    server_collectTargets();
}

// Only the circles there now can be hit: an enemy that comes later is safe
// from this blast.
void Shockwave::server_collectTargets()
{
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    OXA_ASSERT(THEROLE->isServer());
    for (const BasicLink* link = GameController::current()->enemyHitList.firstChild; link; link = link->next) {
        OxaBase* circle = static_cast<const ObjectRefNode*>(link)->target();
        if (Bullet::counts(static_cast<CollisionCircle*>(circle)))
            targets.addChild(new ObjectRefNode(circle));
    }
}

// The ring is the host's alone: it grows it, decides the hits and ends it;
// a client applies the hits it is sent and never grows a ring of its own.
void Shockwave::tick(double, double dt)
{
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    progress = std::min(progress + float(rate * dt), 1.0f);
    if (progress >= 1)
        bDead = true;
    const float amount = float(startDamage) + progress * float(endDamage - startDamage);
    if (playerOwnerOrNull())
        server_hitReached(progress * maxRadius, amount);
}

namespace {

// A target that has left the play field since the blast is still reached;
// one switched off is passed over for now.
bool isSwitchedOn(const CollisionCircle& circle)
{
    const GameObject* owner = circle.getOwner();
    return circle.bActive && !(owner && owner->bCollisionsOff);
}

}  // namespace

// A circle that is switched off when the ring reaches it stays a target
// while the ring still covers it.
void Shockwave::server_hitReached(float radius, float amount)
{
    BasicLink* link = targets.firstChild;
    while (link) {
        BasicLink* next = link->next;
        auto* node = static_cast<ObjectRefNode*>(link);
        auto* circle = static_cast<CollisionCircle*>(node->target());
        if (!circle) {
            node->destroy();
        } else if (isSwitchedOn(*circle) && circle->containsPoint(position, radius)) {
            rpc_local_hit(circle, int32_t(amount), circle->centre.x, circle->centre.y, Unsent(circle->centre.z));
            node->destroy();
        }
        link = next;
    }
}

void Shockwave::local_hit(CollisionCircle* circle, int32_t amount, Half x, Half y, Unsent z)
{
    const int32_t dealt = circle->getOwner()->takeDamage(this, amount, damageKind, x, y, z, circle);
    if (PlayerInfo* owner = playerOwnerOrNull())
        owner->damageDealt += dealt;
}

void Shockwave::netSerializeContents(Packet& packet)
{
    GameObject::netSerializeContents(packet);
    packet.doFloat16(maxRadius);
    packet.doInt(startDamage);
    packet.doInt(endDamage);
    packet.doInt(damageKind);
    float wireRate = float(rate);
    packet.doFloat16(wireRate);
    if (!packet.bWriting)
        rate = wireRate;
    packet.doFloat16(progress);
}

void Shockwave::listPeerValues(PeerValues& values) const
{
    GameObject::listPeerValues(values);
    values.own(progress);
}
