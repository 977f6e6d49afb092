/*
 * Takes a shot from its hit test to damage and statistics. The tests search one of the
 * controller's two hit lists and return a circle; collideWithCircle adds the bullet's position on
 * this peer, and local_onCollideAt deals the damage through the circle's owner. Statistics follow
 * on each peer that runs the call, while bDead is set by the host alone. Beam mouths build on the
 * same base but take place and heading from their player's ship.
 */
#include "game/weapons/Bullet.h"

#include "engine/app/Oxa.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/Logger.h"
#include "engine/media/Skin.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/ResourceManager.h"
#include "game/core/PlayerObject.h"
#include "game/weapons/ShotTargets.h"

OXA_REGISTER_CLASS_ID(Bullet, 0xA276BE48, GameObject);
OXA_REGISTER_CLASS_ID(BulletOutlet, 0x433C85C5, Bullet);
OXA_REGISTER_RPC(Bullet, local_onCollideAt, 0x22168979);
OXA_REGISTER_RPC(Bullet, collideWithCircle, 0x2C7607A4);
OXA_REGISTER_RPC(Bullet, setOwner, 0x9AD3A8B0);

void Bullet::setOwner(PlayerInfo* player)
{
    rpc_local_setOwner(player);
    // Each call with a player counts one shot, so giving the same bullet its owner twice would
    // count it twice.
    if (bCountsAsShot && playerOwnerOrNull())
        ++GameController::current()->waveStats.shotsFired;
}

void Bullet::local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z)
{
    if (!circle || !circle->getOwner()) {
        oxaLog(u"Bullet::local_onCollideAt", u"A hit on a circle without an owner is ignored.");
        return;
    }
    const int32_t dealt = circle->getOwner()->takeDamage(this, damage, damageKind, x, y, z, circle);
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip && bDestroyOnHit)
            bDead = true;
    }
    if (PlayerInfo* owner = playerOwnerOrNull()) {
        owner->damageDealt += dealt;
        // Counts contacts, not damage: a hit that dealt 0 still adds one, and a bullet that
        // survives its hits adds one for each.
        ++GameController::current()->waveStats.shotsImpacted;
    }
}

void Bullet::collideWithCircle(CollisionCircle* circle)
{
    rpc_local_onCollideAt(circle, position.x, position.y, position.z);
}

// A circle without an owner can pass this test; local_onCollideAt ignores it later.
bool Bullet::counts(const CollisionCircle* circle)
{
    return circle && circle->bActive && circle->bInsideField &&
           !(circle->getOwner() && circle->getOwner()->bCollisionsOff);
}

OxaBase& Bullet::hitList(bool bEnemies)
{
    GameController* controller = GameController::current();
    return bEnemies ? controller->enemyHitList : controller->playerHitList;
}

CollisionCircle* Bullet::firstContaining(bool bEnemies, const Vec3& point, float extraRadius)
{
    if (bEnemies)
        return ShotTargets::of(hitList(true)).firstContaining(point, extraRadius);
    return firstOf(hitList(false),
                   [&](CollisionCircle& circle) { return circle.containsPoint(point, extraRadius); });
}

CollisionCircle* Bullet::nearestOnRay(bool bEnemies, const Vec3& start, float angle, float length, float halfWidth,
                                      float& best)
{
    if (bEnemies)
        return ShotTargets::of(hitList(true)).nearestOnRay(start, angle, length, halfWidth, best);
    CollisionCircle* target = nullptr;
    firstOf(hitList(false), [&](CollisionCircle& circle) {
        float distance = 0;
        // best is both limit and result, so the caller must set it first. From NO_HIT, circles at
        // 300, 300 and 250 leave 300, then keep it because the test is strict, then 250.
        if (circle.rayHit(start, angle, length, halfWidth, false, &distance) && distance < best) {
            best = distance;
            target = &circle;
        }
        // Refusing every circle makes firstOf walk the whole list, which finding the nearest
        // needs.
        return false;
    });
    return target;
}

void Bullet::testVisibility()
{
    if (bHidden || visibilityFrame == OXA_CORE->frameNumber)
        return;
    calcVisibility();
    // The frame stamp makes further calls in this frame return early. A hidden bullet is not
    // stamped and is never ended here.
    visibilityFrame = OXA_CORE->frameNumber;
    if (!bVisible)
        bDead = true;
}

void Bullet::place(float x, float y, float z, float heading)
{
    position = {x, y, z};
    setAngle(heading);
    rotation.z = heading;
    updateVisuals();
}

void Bullet::setSkinNamed(const char16_t* name)
{
    // The cast is unchecked, so the name must belong to a skin.
    pSkin = static_cast<Skin*>(OXA->resourceManager->find(true, name));
}

void Bullet::assertServer()
{
    OXA_ASSERT(THEROLE->isServer());
}

PlayerObject* BulletOutlet::ownerShip() const
{
    const PlayerInfo* player = playerOwnerOrNull();
    return player ? player->getShip() : nullptr;
}

Vec3 BulletOutlet::muzzle() const
{
    PlayerObject* ship = ownerShip();
    // With a ship, position is an offset in the ship's own frame; without one it is taken as a
    // world point.
    return ship ? ship->local2world(position.x, position.y, position.z) : position;
}

Vec3 BulletOutlet::drawnMuzzle() const
{
    PlayerObject* ship = ownerShip();
    return ship ? ship->drawnPoint(position) : position;
}

float BulletOutlet::beamHeading(float angleOffset) const
{
    const PlayerObject* ship = ownerShip();
    return (ship ? ship->angle : 0.0f) + angleOffset;
}

const FieldRect* BulletOutlet::playRect() const
{
    const GameField* rects = gameField();
    return rects ? &rects->play : nullptr;
}
