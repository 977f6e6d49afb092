/*
 * Two enemy bullets that run on every peer but are ended by the host. The launch call sets
 * position, heading and pace, and tick then advances the flight or the life fraction everywhere.
 * Only the code behind ServerOnlyGuard sets bDead or looks for a ship to hit. Each packet form is
 * Bullet's followed by one value of the class's own.
 */
#include "game/weapons/BossShotStandIns.h"

#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"
#include "game/core/GameResources.h"
#include "game/enemies/Visibility.h"
#include "game/weapons/Egg.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(BulletBolt1LargeMagenta, 0x1ECA161E, Bullet);
OXA_REGISTER_RPC(BulletBolt1LargeMagenta, local_fire,
                 RuntimeClass::idOfName(u"BulletBolt1LargeMagenta::local_fire"));
OXA_REGISTER_CLASS_ID(BulletTaperRings, 0x40A82987, Bullet);
OXA_REGISTER_RPC(BulletTaperRings, local_fire, RuntimeClass::idOfName(u"BulletTaperRings::local_fire"));

StandIn BulletBolt1LargeMagenta::standIn(u"BulletBolt1LargeMagenta",
                                          u"the bolt is one still frame and has no animation.");
StandIn BulletTaperRings::standIn(u"BulletTaperRings", u"the beam of rings is neither drawn nor hurts any ship.");

namespace {

constexpr uint32_t MAGENTA = 0xFFFF00FF;

}  // namespace

BulletBolt1LargeMagenta::BulletBolt1LargeMagenta()
{
    damageKind = DAMAGE_ENEMY_SHOT;
    pSkin = findSkin(u"bulletBolt1", 0);
    color = MAGENTA;
    scale = {SCALE, SCALE, 1};
    updateVisuals();
}

void BulletBolt1LargeMagenta::local_fire(float x, float y, float z, float heading, float newSpeed)
{
    // Without an owner the bolt stays out of the players' shot and damage counts.
    setOwner(nullptr);
    angle = heading;
    direction = {std::cos(heading), std::sin(heading), 0};
    position = {x, y, z};
    speed = newSpeed;
    updateVisuals();
}

void BulletBolt1LargeMagenta::tick(double time, double dt)
{
    // The direction has length 1, so speed is in units per second: at 300 and a dt of 0.02 the
    // bolt moves 6 units. The move comes before the host's tests, which therefore see the new
    // position.
    position = position + direction * (speed * float(dt));
    updateVisuals();
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip) {
            if (!isVisibleNow(*this))
                bDead = true;
            Egg::hitFirstShip(*this, HIT_RADIUS);
        }
    }
    Bullet::tick(time, dt);
}

void BulletBolt1LargeMagenta::netSerializeContents(Packet& packet)
{
    Bullet::netSerializeContents(packet);
    packet.doFloat16(speed);
}

void BulletTaperRings::local_fire(OxaBase* attach, float x, float y, float z, float heading, float newMaxAngle,
                                  double newRate, double newFadeFraction)
{
    attachRef.set(attach);
    position = {x, y, z};
    angle = heading;
    direction = {std::cos(heading), std::sin(heading), 0};
    maxAngle = newMaxAngle;
    rate = newRate;
    fadeFraction = newFadeFraction;
    progress = 0;
}

void BulletTaperRings::tick(double time, double dt)
{
    // At a rate of 0.5 the life lasts two seconds.
    progress += float(rate * dt);
    {
        ServerOnlyGuard guard;
        // Losing the attached object ends the beam at once, whatever its progress.
        if (!guard.bSkip && (progress >= 1 || !attachRef.target))
            bDead = true;
    }
    Bullet::tick(time, dt);
}

void BulletTaperRings::netSerializeContents(Packet& packet)
{
    Bullet::netSerializeContents(packet);
    packet.doFloat16(progress);
}
