/*
 * Moves a shot smoothly in basePosition and each tick snaps a copy of it to the grid as position,
 * which is what is drawn and tested against ships. The base must stay unsnapped: a step of 4 from
 * 10 gives 14, which snaps back to 10, so a snapped base would never leave its cell.
 */
#include "game/weapons/BulletVexling.h"

#include "engine/media/Skin.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/Packet.h"
#include "engine/object/ResourceManager.h"
#include "game/weapons/EnemyShot.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(BulletVexling, 0xCCB9D891, Bullet);
OXA_REGISTER_RPC(BulletVexling, local_fire, 0x79DE99B9);

namespace {

float snap(float grid, float v)
{
    // Rounds the size and puts the sign back afterwards, so both sides of zero behave alike: with
    // a grid of 10, 14 gives 10, 15 gives 20 and -15 gives -20.
    const float cell = grid * std::trunc((std::fabs(v) + grid / 2) / grid);
    return v >= 0 ? cell : -cell;
}

}  // namespace

BulletVexling::BulletVexling()
{
    damageKind = DAMAGE_ENEMY_SHOT;
    pSkin = static_cast<Skin*>(OXA_OBJECTS->resourceManager->find(true, u"vexlingBullet:0"));
    updateVisuals();
}

Vec3 BulletVexling::snapToGrid(float grid, const Vec3& at)
{
    return {snap(grid, at.x), snap(grid, at.y), at.z};
}

void BulletVexling::local_fire(Half x, Half y, Unsent z, Half newAngle, Half newSpeed)
{
    setOwner(nullptr);
    basePosition = {x, y, z};
    angle = newAngle;
    direction = {std::cos(newAngle), std::sin(newAngle), 0};
    rotation.z = newAngle;
    updateVisuals();
    speed = newSpeed;
}

void BulletVexling::tick(double time, double dt)
{
    basePosition = basePosition + direction * (speed * float(dt));
    position = snapToGrid(GRID, basePosition);
    updateVisuals();
    // On clients serverHitShips returns false, so here the host alone ends the shot.
    if (serverHitShips(*this, HIT_REACH))
        bDead = true;
    Bullet::tick(time, dt);
}

void BulletVexling::netSerializeContents(Packet& packet)
{
    Bullet::netSerializeContents(packet);
    packet.doFloat16(basePosition.x);
    packet.doFloat16(basePosition.y);
    packet.doFloat16(speed);
    if (!packet.bWriting)
        basePosition.z = 0;
}
