/*
 * Flies the players' straight shots and settles what they hit. A class's constructor copies its
 * constants into the shot through setKind, and local_fire then gives it an owner, a place and a
 * heading. Each tick moves the shot on all peers, but only the host looks for a circle it touches
 * and announces the hit by a call. The ion shots raise their speed before that shared tick, and
 * the ion and neutron shots add their own picture to the base class's hit handling.
 */
#include "game/weapons/PlayerBullets.h"

#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/SparkFlare.h"
#include "game/weapons/Presentation.h"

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
OXA_REGISTER_RPC(BulletIon, local_onCollideAt, 0xF4D7D83F);
OXA_REGISTER_RPC(BulletNeutron, local_onCollideAt, 0x5B24B564);

namespace {

constexpr StraightShotKind FORK{DAMAGE_RAPID, 300, u"bulletFork:0", 8, 512};
constexpr StraightShotKind FORK2{DAMAGE_RAPID, 450, u"bulletFork:1", 8, 512};
// The ion shots start slowly and speed up.
constexpr StraightShotKind ION{DAMAGE_SHOT, 100, u"bulletIon:0", 6, 128};
// Starts as slowly as ION and inherits the same acceleration, so the two differ in damage, picture
// and hit radius but not in flight.
constexpr StraightShotKind ION2{DAMAGE_SHOT, 200, u"bulletIon:1", 10, 128};
constexpr StraightShotKind NEUTRON{DAMAGE_HEAVY, 175, u"bulletNeutron:0", 3, 512};
constexpr StraightShotKind NEUTRON2{DAMAGE_HEAVY, 300, u"bulletNeutron:1", 5, 544};
constexpr StraightShotKind NEUTRON3{DAMAGE_HEAVY, 500, u"bulletNeutron:2", 8, 576};

// The hits' sparks and vents, thrown 50 to 100 units all round.
constexpr float HIT_THROW_NEAR = 50;
constexpr float HIT_THROW_FAR = 100;
constexpr uint32_t NEUTRON_GREEN = 0xFF80FF00;

bool showsHit()
{
    return weaponsPresented() && effects::highDetail();
}

}  // namespace

void BulletIon::local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z)
{
    // The base handling runs on every peer, whatever the test below says; only the sparks depend
    // on detail and presentation.
    Bullet::local_onCollideAt(circle, x, y, z);
    if (showsHit())
        effects::spawnEffect<SparkFlare>(GameController::current()->upperEffects, 3, Vec3(x, y, z),
                                         Cone{HIT_THROW_NEAR, HIT_THROW_FAR, 0, effects::TWO_PI}, 0u, 0.4f, 2.0);
}

void BulletNeutron::local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z)
{
    Bullet::local_onCollideAt(circle, x, y, z);
    if (showsHit()) {
        // Each peer draws its own angle, so the vents may be turned differently from screen to
        // screen; nothing but the picture depends on it.
        const float angle = effects::TWO_PI * effects::randomUnit();
        effects::spawnEffect<VentBurst>(GameController::current()->upperEffects, 1, Vec3(x, y, z),
                                        Cone{HIT_THROW_NEAR, HIT_THROW_FAR, angle, effects::TWO_PI}, NEUTRON_GREEN,
                                        1.0);
    }
}

// Overwrites all five fields, which is why a stronger variant can call it again after its base
// constructor has already set the weaker values.
void BulletStraight::setKind(const StraightShotKind& kind)
{
    damageKind = kind.damageKind;
    damage = kind.damage;
    hitRadius = kind.hitRadius;
    speed = kind.speed;
    setSkinNamed(kind.skin);
}

void BulletStraight::local_fire(PlayerInfo* owner, Half x, Half y, Unsent z, Half heading)
{
    setOwner(owner);
    place(x, y, z, heading);
}

BulletFork::BulletFork()
{
    setKind(FORK);
}

BulletFork2::BulletFork2()
{
    setKind(FORK2);
}

void BulletStraight::tick(double time, double dt)
{
    // The move comes before the host's tests, so they see this tick's position. At speed 512 and a
    // dt of 1/64 s the shot advances 8 units.
    position = position + direction * (speed * float(dt));
    updateVisuals();
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip) {
            if (bLooksFirst)
                testVisibility();
            // A shot that looked first and was found out of view is dead by now and must not hit
            // any more.
            if (!bDead) {
                assertServer();
                if (CollisionCircle* circle = firstContaining(true, position, hitRadius))
                    rpc_collideWithCircle(circle);
            }
            if (!bLooksFirst)
                testVisibility();
        }
    }
    Bullet::tick(time, dt);
}

BulletIon::BulletIon()
{
    setKind(ION);
    bLooksFirst = true;
}

BulletIon2::BulletIon2()
{
    // setKind leaves bLooksFirst alone, so the true set by BulletIon's constructor still holds.
    setKind(ION2);
}

void BulletIon::tick(double time, double dt)
{
    // Raised before the move, so this tick already flies at the new speed. From 128 it reaches 128
    // + 384 = 512 after one second, the fork shots' constant speed.
    speed += acceleration * float(dt);
    BulletStraight::tick(time, dt);
}

void BulletIon::netSerializeContents(Packet& packet)
{
    GameObject::netSerializeContents(packet);
    // Acceleration, damage and hit radius are not added here, as construction gives them the same
    // values on every peer.
    packet.doFloat(speed);
}

BulletNeutron::BulletNeutron()
{
    setKind(NEUTRON);
}

BulletNeutron2::BulletNeutron2()
{
    setKind(NEUTRON2);
}

BulletNeutron3::BulletNeutron3()
{
    setKind(NEUTRON3);
}
