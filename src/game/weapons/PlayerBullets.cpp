#include "game/weapons/PlayerBullets.h"

#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"

OXA_REGISTER_CLASS_ID(BulletFork, 0x60E4EC1A, Bullet);
OXA_REGISTER_CLASS_ID(BulletFork2, 0x7D826F8C, BulletFork);
OXA_REGISTER_CLASS_ID(BulletIon, 0x7F0EBE8E, Bullet);
OXA_REGISTER_CLASS_ID(BulletIon2, 0x60E69080, BulletIon);
OXA_REGISTER_CLASS_ID(BulletNeutron, 0x38972A33, Bullet);
OXA_REGISTER_CLASS_ID(BulletNeutron2, 0x4B7C70C5, BulletNeutron);
OXA_REGISTER_CLASS_ID(BulletNeutron3, 0x4B7C70C6, BulletNeutron);
OXA_REGISTER_RPC(BulletFork, local_fire, 0xE3AA5702);
OXA_REGISTER_RPC(BulletIon, local_fire, 0x05468DF6);
OXA_REGISTER_RPC(BulletNeutron, local_fire, 0xD7FFDDDB);

namespace {

// The fork shot's contact reach beyond a circle.
constexpr float FORK_HIT_RADIUS = 8.0f;

}  // namespace

void BulletStraight::launch(PlayerInfo* owner, float x, float y, float z, float heading)
{
    setOwner(owner);
    place(x, y, z, heading);
}

BulletFork::BulletFork()
{
    damageKind = DAMAGE_RAPID;
    damage = 300;
    setSkinNamed(u"bulletFork:0");
}

BulletFork2::BulletFork2()
{
    damage = 450;
    setSkinNamed(u"bulletFork:1");
}

void BulletStraight::fly(double time, double dt, float speed, float hitReach, bool bLookFirst)
{
    position = position + direction * (speed * float(dt));
    updateVisuals();
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip) {
            if (bLookFirst)
                testVisibility();
            if (!bDead) {
                assertServer();
                if (CollisionCircle* circle = firstContaining(true, position, hitReach))
                    rpc_collide(circle);
            }
            if (!bLookFirst)
                testVisibility();
        }
    }
    Bullet::tick(time, dt);
}

// Tests before it looks whether it is still in sight: a shot may hit in the
// tick in which it leaves.
void BulletFork::tick(double time, double dt)
{
    fly(time, dt, speed, FORK_HIT_RADIUS, false);
}

BulletIon::BulletIon()
{
    damageKind = DAMAGE_SHOT;
    damage = 100;
    setSkinNamed(u"bulletIon:0");
}

BulletIon2::BulletIon2()
{
    damage = 200;
    hitRadius = 10.0f;
    setSkinNamed(u"bulletIon:1");
}

void BulletIon::tick(double time, double dt)
{
    speed += acceleration * float(dt);
    fly(time, dt, speed, hitRadius, true);
}

void BulletIon::netSerializeContents(Packet& packet)
{
    GameObject::netSerializeContents(packet);
    packet.doFloat(speed);
}

BulletNeutron::BulletNeutron()
{
    damageKind = DAMAGE_HEAVY;
    damage = 175;
    setSkinNamed(u"bulletNeutron:0");
}

BulletNeutron2::BulletNeutron2()
{
    damage = 300;
    hitRadius = 5.0f;
    speed = 544.0f;
    setSkinNamed(u"bulletNeutron:1");
}

BulletNeutron3::BulletNeutron3()
{
    damage = 500;
    hitRadius = 8.0f;
    speed = 576.0f;
    setSkinNamed(u"bulletNeutron:2");
}

void BulletNeutron::tick(double time, double dt)
{
    fly(time, dt, speed, hitRadius, false);
}
