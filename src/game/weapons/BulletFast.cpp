/*
 * Flies the fast shots, each drawn as a streak whose ends are cropped to the distance flown, and
 * finds their hits by sweeping a segment behind the head. A constructor passes its constants to
 * setKind, local_fire sets the motion, and tick then advances position and travelled together,
 * because both cropping and hit testing measure along the path from the muzzle. On a hit the host
 * sends the hit distance and then the collision, and the shot lives on until its streak is used
 * up. The subclasses add their constants and a flash on top of Bullet's collision handling.
 */
#include "game/weapons/BulletFast.h"

#include "engine/base/EngineCore.h"
#include "engine/media/Quad.h"
#include "engine/media/Skin.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/FlashSprite.h"
#include "game/effects/ShardBurst.h"
#include "game/weapons/Presentation.h"

#include <algorithm>
#include <cmath>

OXA_REGISTER_CLASS_ID(BulletFast, 0x60E4B0B6, Bullet);
OXA_REGISTER_CLASS_ID(BulletGatling, 0x14543C6E, BulletFast);
OXA_REGISTER_CLASS_ID(BulletGatling2, 0x9EDBCA60, BulletGatling);
OXA_REGISTER_CLASS_ID(BulletGatling3, 0x9EDBCA61, BulletGatling);
OXA_REGISTER_CLASS_ID(BulletWingman, 0x6A28EC80, BulletFast);
OXA_REGISTER_CLASS_ID(BulletMachineGun, 0xF8EE8347, BulletFast);
OXA_REGISTER_CLASS_ID(BulletMachineGun1, 0x16BEEC58, BulletMachineGun);
OXA_REGISTER_CLASS_ID(BulletMachineGun2, 0x16BEEC59, BulletMachineGun);
OXA_REGISTER_CLASS_ID(BulletMachineGun3, 0x16BEEC5A, BulletMachineGun);
OXA_REGISTER_CLASS_ID(BulletMicrogun, 0x6900BC8C, BulletFast);
OXA_REGISTER_CLASS_ID(BulletThickLaser, 0x0A39846D, BulletFast);
OXA_REGISTER_RPC(BulletFast, local_fire, 0x6DAD8E9E);
OXA_REGISTER_RPC(BulletFast, local_setHitDistance, 0xF4E3CD2E);
OXA_REGISTER_RPC(BulletGatling, local_onCollideAt, 0xB3F3F81F);
OXA_REGISTER_RPC(BulletWingman, local_onCollideAt, 0x52FF5331);
OXA_REGISTER_RPC(BulletMachineGun, local_onCollideAt, 0xB4CFD1F8);
OXA_REGISTER_RPC(BulletMicrogun, local_onCollideAt, 0xC4DD31BD);
OXA_REGISTER_RPC(BulletThickLaser, local_onCollideAt, 0xB56D519E);

namespace {

// The values follow the field order of FastShotKind. The false here turns tail cropping off, so
// gatling streaks show at full length from the muzzle on.
constexpr FastShotKind GATLING{DAMAGE_SHOT, 70, u"bulletGatling:0", 0.5f, false};
constexpr FastShotKind GATLING2{DAMAGE_SHOT, 90, u"bulletGatling:0", 0.85f, false};
constexpr FastShotKind GATLING3{DAMAGE_SHOT, 120, u"bulletGatling:0", 1.0f, false};
constexpr FastShotKind WINGMAN{DAMAGE_SHOT, 50, u"bulletMachineGun:5", 1.0f, true, 0, 1.0f, u"bulletMachineGun:2"};
constexpr FastShotKind MACHINE_GUN1{DAMAGE_RAPID, 70, u"bulletMachineGun:0", 1.0f, true, 0, 1.0f, u"bulletMachineGun:3"};
constexpr FastShotKind MACHINE_GUN2{DAMAGE_RAPID, 100, u"bulletMachineGun:1", 1.0f, true, 0, 1.0f, u"bulletMachineGun:4"};
constexpr FastShotKind MACHINE_GUN3{DAMAGE_RAPID, 150, u"bulletMachineGun:2", 1.0f, true, 0, 1.0f, u"bulletMachineGun:5"};
// The omitted fields take their defaults: full thickness, a cropped tail, no hit width and no
// alternative frame.
constexpr FastShotKind MICROGUN{DAMAGE_RAPID, 300, u"satelliteMicrogunBullet:0"};
// Hit width 32 at streak scale 3 makes testHits use a half width of 0.5 * 32 * 3 = 48.
constexpr FastShotKind THICK_LASER{DAMAGE_ENEMY_SHOT, 1, u"thickLaserRed:0", 1.0f, true, 32, 3.0f};

constexpr int UNLOCKABLE_ALTERNATIVE_SHIP = 12;
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t PALE_YELLOW = 0xFFFFFF80;
constexpr uint32_t ORANGE = 0xFFFF4000;

bool alternativeShip()
{
    const GameController* game = GameController::current();
    // Without a current game the usual frames and colours apply.
    return game && game->unlockables[UNLOCKABLE_ALTERNATIVE_SHIP];
}

// The small hit flashes are shown only at High detail.
bool showsSmallHits()
{
    return weaponsPresented() && effects::highDetail();
}

OxaBase* hitEffects()
{
    return GameController::current()->upperEffects;
}

void flashAt(const char16_t* skin, const Vec3& at, uint32_t colour, float scale, double rate)
{
    effects::spawnEffect<FlashSprite>(hitEffects(), effects::findSkin(skin), at, colour, scale, rate);
}

}  // namespace

BulletFast::BulletFast()
{
    // The shot must outlive its hit so that the streak can shrink into the target; tick marks it
    // dead afterwards.
    bDestroyOnHit = false;
}

void BulletFast::setKind(const FastShotKind& kind)
{
    damageKind = kind.damageKind;
    damage = kind.damage;
    thickness = kind.thickness;
    bCropTail = kind.bCropTail;
    hitWidth = kind.hitWidth;
    streakScale = kind.streakScale;
    // Only remembered here. The swap waits for netPostReplicate, which checks the unlockable.
    alternativeFrame = kind.alternativeFrame;
    setStreak(kind.frame);
}

void BulletFast::netPostReplicate()
{
    Bullet::netPostReplicate();
    if (alternativeFrame && alternativeShip()) {
        setStreak(alternativeFrame);
        updateVisuals();
    }
}

// The shot draws its own copy of the frame, anchored at the head, so that it
// can crop the streak without touching the shared frame.
void BulletFast::setStreak(const char16_t* frameName)
{
    // The old copy has to go before setSkinNamed overwrites pSkin, the pointer used to destroy it.
    // Clearing the flag also matters for the early return below: pSkin is then the shared frame,
    // which must be neither destroyed nor cropped.
    if (bOwnsSkin) {
        pSkin->destroy();
        bOwnsSkin = false;
    }
    setSkinNamed(frameName);
    const auto* frame = dynamic_cast<const Quad*>(pSkin);
    // A skin that is not a Quad is drawn as it is, without cropping.
    if (!frame)
        return;
    auto* streak = new Quad;
    streak->setSourceRightAnchor(*frame);
    pSkin = streak;
    bOwnsSkin = true;
}

// A young shot grows out of the muzzle and a shot that has hit shrinks into
// its target: only the part of the streak that has flown past the muzzle and
// not yet past the hit point shows.
void BulletFast::cropStreak()
{
    auto* streak = bOwnsSkin ? dynamic_cast<Quad*>(pSkin) : nullptr;
    if (!streak)
        return;
    // Dividing by streakScale turns distance flown into frame units. With a frame 60 wide at scale
    // 1, a shot that has flown 20 crops 40 off the tail and shows 20. If it hit at 500 and has
    // reached 530, 30 comes off the head. A result of zero or below means that end has nothing to
    // hide.
    const float tail = bCropTail ? frameWidth() - travelled / streakScale : 0;
    const float head = bCropHead ? (travelled - hitDistance) / streakScale : 0;
    streak->setHorizontalCrop(tail, head);
}

float BulletFast::frameWidth() const
{
    return pSkin ? pSkin->width : 0;
}

void BulletFast::local_fire(PlayerInfo* owner, Half x, Half y, Unsent z, Half heading, Half newSpeed)
{
    setOwner(owner);
    // A shot with a player owner is tested against enemies, any other against the ships.
    bTargetEnemies = playerOwnerOrNull() != nullptr;
    place(x, y, z, heading);
    speed = newSpeed;
    // Must follow place, which sets the direction from the heading.
    velocity = direction * newSpeed;
    // Thickness acts across the streak only: at 0.5 and streak scale 1 the picture keeps its
    // length and has half its height.
    scale = {streakScale, thickness * streakScale, streakScale};
    updateVisuals();
}

void BulletFast::tick(double time, double dt)
{
    travelled += speed * float(dt);
    position = position + velocity * float(dt);
    updateVisuals();
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip) {
            testVisibility();
            // The tail passes the hit point one drawn streak length after the head. With a hit at
            // 200, a width of 60 and scale 3, the shot ends beyond 380.
            if (bHasHit && travelled > hitDistance + streakScale * frameWidth())
                bDead = true;
            // One hit is all a shot gets; after it the streak only flies out.
            if (!bHasHit)
                testHits(dt);
        }
    }
    if (!THEROLE->isServer())
        cropStreak();
    Bullet::tick(time, dt);
}

// The tested segment reaches back at least over the way flown since the last
// tick, so that no circle slips through between two ticks however short the
// streak.
void BulletFast::testHits(double dt)
{
    assertServer();
    // With width 60, scale 1 and factor 0.8 the streak gives 48. At speed 3000 and a tick of 0.02
    // the way flown is 60, so 60 is used.
    const float reach = std::max(hitLengthFactor * streakScale * frameWidth(), speed * float(dt));
    // A young shot is tested no further back than its muzzle, so it cannot hit something behind
    // the shooter.
    const float length = std::min(travelled, reach);
    const Vec3 start = position - direction * length;
    const float halfWidth = 0.5f * hitWidth * streakScale;
    float best = NO_HIT;
    CollisionCircle* target = nearestOnRay(bTargetEnemies, start, angle, length, halfWidth, best);
    if (!target)
        return;
    // best counts from the segment's start, which lies travelled - length from the muzzle. Having
    // flown 500 with a segment of 60 and a best of 25, the hit distance is 465. It is sent before
    // the collision.
    rpc_local_setHitDistance(travelled - length + best);
    const Vec3 hit = start + direction * best;
    rpc_local_onCollideAt(target, hit.x, hit.y, hit.z);
    // Set after both calls, this keeps the next tick from testing again.
    bHasHit = true;
}

void BulletFast::netSerializeContents(Packet& packet)
{
    GameObject::netSerializeContents(packet);
    // Reading and writing share this one list, so its order is the packet's layout. hitDistance
    // and travelled are in it because cropStreak needs both to draw a shot received in mid-flight.
    packet.codeRecord([&](auto& cursor) {
        cursor.doFloat16(velocity.x);
        cursor.doFloat16(velocity.y);
        cursor.doFloat16(hitDistance);
        cursor.doFloat16(travelled);
        cursor.doFloat16(speed);
    });
    // The z part is not sent, so the reader sets it to keep the flight level.
    if (!packet.bWriting)
        velocity.z = 0;
}

BulletGatling::BulletGatling()
{
    setKind(GATLING);
}

void BulletGatling::local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z)
{
    Bullet::local_onCollideAt(circle, x, y, z);
    if (showsSmallHits())
        effects::spawnEffect<FlareSprite>(hitEffects(), Vec3(x, y, z), WHITE, 1.0f, 6.0);
}

BulletGatling2::BulletGatling2()
{
    // The parent constructor has already applied GATLING. This second call overrides every
    // constant, and setStreak destroys the first streak copy before making the new one.
    setKind(GATLING2);
}

BulletGatling3::BulletGatling3()
{
    setKind(GATLING3);
}

BulletWingman::BulletWingman()
{
    setKind(WINGMAN);
}

// The wingman's flash is the machine gun's the other way round.
void BulletWingman::local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z)
{
    Bullet::local_onCollideAt(circle, x, y, z);
    if (showsSmallHits())
        flashAt(u"flareMy:0", {x, y, z}, alternativeShip() ? PALE_YELLOW : ORANGE, 1.0f, 8.0);
}

BulletMachineGun::BulletMachineGun()
{
    // No streak is set at this level; the numbered subclasses supply it through setKind.
    damageKind = DAMAGE_RAPID;
}

void BulletMachineGun::local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z)
{
    Bullet::local_onCollideAt(circle, x, y, z);
    if (showsSmallHits())
        flashAt(u"flareMy:0", {x, y, z}, alternativeShip() ? ORANGE : PALE_YELLOW, flareScale, 8.0);
}

BulletMachineGun1::BulletMachineGun1()
{
    setKind(MACHINE_GUN1);
    // Read when the shot hits: the flash grows from 0.75 through 1 to 1.25 over the three levels.
    flareScale = 0.75f;
}

BulletMachineGun2::BulletMachineGun2()
{
    setKind(MACHINE_GUN2);
    flareScale = 1.0f;
}

BulletMachineGun3::BulletMachineGun3()
{
    setKind(MACHINE_GUN3);
    flareScale = 1.25f;
}

BulletMicrogun::BulletMicrogun()
{
    setKind(MICROGUN);
}

// The sparks fly off the target's surface, away from its centre.
void BulletMicrogun::local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z)
{
    Bullet::local_onCollideAt(circle, x, y, z);
    if (!showsSmallHits())
        return;
    const Vec3 at{x, y, z};
    effects::spawnEffect<FlareSprite>(hitEffects(), at, PALE_YELLOW, 1.0f, 8.0);
    // The angle runs from the circle's centre to the hit point, so a hit straight to its right
    // gives 0. Without a circle the sparks go back the way the shot came.
    const float away = circle ? std::atan2(y - circle->centre.y, x - circle->centre.x) : angle + effects::PI;
    effects::spawnEffect<ShardBurst>(hitEffects(), effects::findSkin(u"sparkB:0"), 4, at,
                                     Spray{away, effects::PI / 4, 10, 200, 0.5f, 1.0f}, 8.0);
}

BulletThickLaser::BulletThickLaser()
{
    setKind(THICK_LASER);
}

// The laser's flash shows at every detail.
void BulletThickLaser::local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z)
{
    Bullet::local_onCollideAt(circle, x, y, z);
    // With the laser's streak scale of 3 the flash is drawn at scale 9.
    if (weaponsPresented())
        flashAt(u"flareMy:1", {x, y, z}, WHITE, 3.0f * streakScale, 0.75);
}
