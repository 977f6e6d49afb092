#include "game/enemies/Fence.h"

#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(Fence, 0x052BF6A1, Enemy);
OXA_REGISTER_RPC(Fence, local_construct, 0xD4D5E7C9);
OXA_REGISTER_RPC(Fence, local_onDeath, 0x7C7FBB67);
OXA_REGISTER_RPC(Fence, local_onStateChange, 0x2CC77F08);
OXA_REGISTER_RPC(Fence, local_zap, 0xE1CF4C3C);

Fence::Fence()
{
    bCountsForStats = false;
}

bool Fence::isValidConstruct(Enemy*, Enemy*, float newPostRadius, float newOnTime, float newOffTime, float startDelay,
                             float newScale) const
{
    for (float value : {newPostRadius, newOnTime, newOffTime, startDelay, newScale}) {
        if (!std::isfinite(value) || value < 0)
            return false;
    }
    return true;
}

// Only a player's circle is zapped.
bool Fence::isZappable(CollisionCircle* circle, float, float, FlatZ) const
{
    return circle && dynamic_cast<PlayerObject*>(circle->owner);
}

void Fence::local_construct(Enemy* newPostA, Enemy* newPostB, float newPostRadius, float newOnTime, float newOffTime,
                            float startDelay, float newScale)
{
    Enemy::local_construct();
    postA.set(newPostA);
    postB.set(newPostB);
    postRadius = newPostRadius;
    onTime = newOnTime;
    offTime = newOffTime;
    setScaleXY(newScale);
    rpc_local_gotoState(STEP_ON, startDelay);
    warningTimer = startDelay - WARNING_LEAD;
}

void Fence::local_onStateChange()
{
    if (state == STEP_OFF) {
        warningTimer = offTime - WARNING_LEAD;
        rpc_local_gotoState(STEP_ON, offTime);
    } else if (state == STEP_ON) {
        rpc_local_gotoState(STEP_OFF, onTime);
    }
}

void Fence::local_zap(CollisionCircle* circle, float x, float y, FlatZ z)
{
    if (circle->owner)
        circle->owner->takeDamage(this, ZAP_DAMAGE, DAMAGE_LIGHTNING, x, y, z, circle);
}

void Fence::tick(double time, double dt)
{
    followPosts(dt);
    server_dieWithoutPost();
    Enemy::tick(time, dt);
}

// The beam starts a post's radius from post A and ends as far short of
// post B.
void Fence::followPosts(double dt)
{
    const Enemy* a = getPostA();
    const Enemy* b = getPostB();
    if (!a || !b)
        return;
    const Vec3 d = b->position - a->position;
    const float beamAngle = std::atan2(d.y, d.x);
    beamLength = std::sqrt(d.x * d.x + d.y * d.y) - 2 * postRadius;
    position = a->position + angleToDirection(beamAngle) * postRadius;
    rotation.z = beamAngle;
    updateVisuals();
    if (state == STEP_OFF && THEROLE->isClient())
        warningTimer -= dt;
    if (state == STEP_ON)
        server_zapCrossingShips(beamAngle);
}

void Fence::server_zapCrossingShips(float beamAngle)
{
    ServerOnlyGuard guard;
    if (guard.bSkip || beamLength <= 0)
        return;
    const Vec3 start = getPostA()->position;
    const Vec3 u = angleToDirection(beamAngle);
    for (const BasicLink* link = GameController::current()->playerHitList.firstChild; link; link = link->next) {
        auto* circle = static_cast<CollisionCircle*>(static_cast<const ObjectRefNode*>(link)->target());
        if (!circle || !circle->bActive || !circle->bInsideField || (circle->owner && circle->owner->bCollisionsOff))
            continue;
        float s = 0;
        if (circle->rayHit(position, beamAngle, beamLength, 0, true, &s)) {
            const Vec3 at = start + u * s;
            rpc_local_zap(circle, at.x, at.y, FlatZ(at.z));
        }
    }
}

// A fence without both posts falls, credited to a random player's ship.
void Fence::server_dieWithoutPost()
{
    ServerOnlyGuard guard;
    if (guard.bSkip || bDead || (getPostA() && getPostB()))
        return;
    const PlayerInfo* player = static_cast<MyRootObject*>(THEROLE->root)->findRandomPlayerInfo_local();
    PlayerObject* ship = player ? player->getShip() : nullptr;
    rpc_local_onDeath(static_cast<OxaBase*>(ship));
}

void Fence::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    packet.doInt(state);
    packet.doInt(stateGoto);
    Enemy* a = getPostA();
    Enemy* b = getPostB();
    packet.doObject(a);
    packet.doObject(b);
    packet.doFloat16(postRadius);
    packet.doFloat16(onTime);
    packet.doFloat16(offTime);
    if (packet.bWriting)
        return;
    postA.set(a);
    postB.set(b);
    if (state < STEP_OFF || state > STEP_ON || stateGoto < STEP_OFF || stateGoto > STEP_ON)
        packet.fail();
}
