/*
 * Runs the projectiles that satellites launch: a short-lived flame puff and two straight-flying
 * shots that burst. Each starts with a local_fire call that gives it owner, place and heading,
 * after which tick moves it. The flame burns circles and clears shots from its own tick, on the
 * host only, while a bursting shot waits for local_onCollideAt to apply its hit and set off the
 * blast. Animation, rings and exhaust run only where weaponsPresented() is true, so nothing that
 * decides the game may depend on them.
 */
#include "game/weapons/SatelliteBullets.h"

#include "engine/base/EngineCore.h"
#include "engine/base/Interval.h"
#include "engine/media/Skin.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "game/core/GameResources.h"
#include "game/enemies/Enemy.h"
#include "game/weapons/BossPresentation.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/Exhaust.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/SoundAt.h"
#include "game/weapons/Presentation.h"
#include "game/weapons/SheetFrames.h"

#include <algorithm>
#include <cmath>

OXA_REGISTER_CLASS_ID(BulletFlamethrower, 0xB82659F8, Bullet);
OXA_REGISTER_RPC(BulletFlamethrower, local_fire, 0x4EA75660);
OXA_REGISTER_RPC(BulletFlamethrower, local_setDamage, 0x92B9160E);
OXA_REGISTER_CLASS_ID(BulletFluGlop, 0xE1009A01, Bullet);
OXA_REGISTER_RPC(BulletFluGlop, local_fire, 0x5AD9E729);
OXA_REGISTER_RPC(BulletFluGlop, local_onCollideAt, 0xFCA64A32);
OXA_REGISTER_CLASS_ID(BulletRocket, 0x49C615F0, Bullet);
OXA_REGISTER_RPC(BulletRocket, local_fire, 0xD3976D58);
OXA_REGISTER_RPC(BulletRocket, local_onCollideAt, 0x9ADE1821);

namespace {

constexpr float FLAME_REACH = 400.0f;
constexpr float FLAME_RADIUS = 16.0f;
constexpr float FLAME_NEAR_DAMAGE = 700.0f;
constexpr float FLAME_DAMAGE_FALL = 600.0f;
constexpr float BLAST_HIT_RADIUS = 20.0f;

constexpr Shockwave::Blast GLOP_BLAST{250.0f, 700, 100, DAMAGE_GLOP, 1.0};
constexpr Shockwave::Blast ROCKET_BLAST{1000.0f, 1000, 100, DAMAGE_SHOT, 0.5};

float wrapUnit(float phase)
{
    // fmod keeps the sign of its input, so a negative phase needs one more turn: -0.25 stays -0.25
    // here and becomes 0.75 below.
    phase = std::fmod(phase, 1.0f);
    return phase < 0 ? phase + 1.0f : phase;
}

struct RingLook {
    uint32_t color;
    double rate;
};

void spawnRing(const Vec3& at, const RingLook& look, float size)
{
    effects::spawnEffect<ExpandingRing>(GameController::current()->upperEffects, effects::findSkin(u"ringC:0"), at,
                                        look.color, size, 0.5, look.rate);
}

}  // namespace

BulletFlamethrower::BulletFlamethrower()
{
    damageKind = DAMAGE_SHOT;
}

void BulletFlamethrower::local_fire(PlayerInfo* owner, Half x, Half y, Unsent z, Half heading)
{
    setOwner(owner);
    setAngle(heading);
    path.current = path.from = {x, y, z};
    path.to = {x + FLAME_REACH * std::cos(heading), y + FLAME_REACH * std::sin(heading), z};
    path.progress = 0;
}

void BulletFlamethrower::tick(double time, double dt)
{
    path.tick(time, dt);
    // Halfway along the path p is 0.5, which gives a radius of 24 and, in server_burn, a damage of
    // 400. The clamp keeps both in range when progress passes 1.
    const float p = std::clamp(path.progress, 0.0f, 1.0f);
    position = path.current;
    const float radius = FLAME_RADIUS + FLAME_RADIUS * p;
    if (OXA_CORE->debugLevel & Enemy::DEBUG_ENEMIES)
        showReach(radius);
    updateVisuals();
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip) {
            // The flame is only flagged at this point, so the final tick still reaches the burn
            // and quench steps, at the full radius of 32.
            if (path.progress >= 1)
                bDead = true;
            server_burn(p, radius, dt);
            server_quenchShots(radius);
        }
    }
    Bullet::tick(time, dt);
}

// The debug view shows how far the flame burns, in place of its picture.
void BulletFlamethrower::showReach(float radius)
{
    Skin* circle = findSkin(u"debugCircle", 0);
    // A picture without width would make the scale below divide by zero.
    if (circle->width <= 0)
        return;
    pSkin = circle;
    scale.x = scale.y = 2 * radius / circle->width;
}

// One pass burns every circle it overlaps with the same damage.
void BulletFlamethrower::server_burn(float progress, float radius, double dt)
{
    if (!intervalElapsed(damageTimer, dt, damageInterval))
        return;
    // Falls from 700 at the satellite to 100 at the end of the path; a quarter of the way along it
    // is 550.
    const auto amount = int32_t(FLAME_NEAR_DAMAGE - FLAME_DAMAGE_FALL * progress);
    assertServer();
    // The callback returns false even after a hit, so that the search goes on to the remaining
    // circles.
    firstOf(hitList(true), [&](CollisionCircle& circle) {
        if (circle.containsPoint(position, radius)) {
            // The amount goes out before the collision call, so that peers hold this pass's damage
            // when the hit arrives.
            rpc_local_setDamage(amount);
            rpc_collideWithCircle(&circle);
        }
        return false;
    });
}

void BulletFlamethrower::server_quenchShots(float radius)
{
    // Shots are flagged and not unlinked here, which keeps link->next valid during the walk. The
    // casts are unchecked, so the list must hold nothing but Renderables. Distance is taken to the
    // shot's position, without regard to its size.
    for (BasicLink* link = GameController::current()->enemyShots->firstChild; link; link = link->next) {
        auto* shot = static_cast<Renderable*>(static_cast<OxaBase*>(link));
        if ((shot->position - position).length() < radius)
            link->bDead = true;
    }
}

void BulletFlamethrower::netSerializeContents(Packet& packet)
{
    GameObject::netSerializeContents(packet);
    // damageTimer is left out because only the host's server_burn uses it.
    path.netSerializeContents(packet);
}

BulletBlast::BulletBlast(const Shockwave::Blast& blast, const char16_t* sheetName)
    : animPhase(float(oxaRandom()) / 65536.0f), blast(blast)
{
    damageKind = blast.damageKind;
    hitRadius = BLAST_HIT_RADIUS;
    sheet = findWeaponTexture(sheetName);
    showSheetFrame(*this, sheet, 0);
}

void BulletBlast::local_fire(PlayerInfo* owner, Half x, Half y, Unsent z, Half heading, Half newSpeed)
{
    BulletStraight::local_fire(owner, x, y, z, heading);
    // Set after the base call, so that the launch speed wins over anything the base has put there.
    speed = newSpeed;
}

void BulletBlast::tick(double time, double dt)
{
    BulletStraight::tick(time, dt);
    if (weaponsPresented())
        animate(dt);
}

void BulletBlast::local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z)
{
    // The order matters: the hit itself, then the subclass's effect on each peer, then the shock
    // wave on the host, then the look. Without an owner there is no shock wave, but the burst is
    // still shown.
    Bullet::local_onCollideAt(circle, x, y, z);
    local_afterHit();
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip && playerOwnerOrNull())
            Shockwave::server_create(playerOwnerOrNull(), position, blast);
    }
    if (weaponsPresented())
        showBurst();
}

void BulletBlast::listPeerValues(PeerValues& values) const
{
    BulletStraight::listPeerValues(values);
    values.own(pSkin);
}

void BulletBlast::netSerializeContents(Packet& packet)
{
    GameObject::netSerializeContents(packet);
    packet.doFloat16(speed);
}

BulletFluGlop::BulletFluGlop() : BulletBlast(GLOP_BLAST, u"bulletFluGlop")
{
    damage = 1000;
}

void BulletFluGlop::showBurst()
{
    spawnRing(position, {0xFF80FF00, 1.0}, GLOP_BLAST.maxRadius);
    playSoundAt(u"bulletFluGlopSound", position, -0.1f, 0.1f);
}

// Forth and back through the frames once a second.
void BulletFluGlop::animate(double dt)
{
    animPhase = wrapUnit(animPhase + float(dt));
    // With 8 frames, phase 0.25 and phase 0.75 both give frame 4. Phase 0.5 would give 8, which
    // the min brings back to 7.
    const float h = animPhase < 0.5f ? animPhase : 1 - animPhase;
    const int n = sheetFrameCount(sheet);
    showSheetFrame(*this, sheet, std::min(int(2 * h * float(n)), n - 1));
}

BulletRocket::BulletRocket() : BulletBlast(ROCKET_BLAST, u"satelliteRocket")
{
    damage = 5000;
    if (!weaponsPresented())
        return;
    // Stays null where weapons are not presented. render checks for that; animate does not, and
    // relies on tick calling it only where they are.
    exhaust = std::make_unique<ParticleExhaust>();
    exhaust->width = 16.0f;
    exhaust->speed = 256.0f;
    exhaust->colour = 0xFFFF4000;
}

// Defined here because the header only forward-declares ParticleExhaust, and unique_ptr needs the
// complete type to delete it.
BulletRocket::~BulletRocket() = default;

void BulletRocket::local_afterHit()
{
    GameController::current()->enemyShots->rpc_local_deleteAllChildren();
}

void BulletRocket::showBurst()
{
    for (const RingLook& look : {RingLook{0xFFFFFF00, 0.5}, RingLook{0xFFFF8000, 0.375}, RingLook{0xFFFF0000, 0.25}})
        spawnRing(position, look, ROCKET_BLAST.maxRadius);
    bossPresentation::shakeScreen(0.1f, 3.0);
    playSoundAt(u"explosionMissile", position, 0.0f, 0.25f);
}

void BulletRocket::animate(double dt)
{
    // Four forward runs through the sheet a second; with 8 frames, phase 0.5 shows frame 4.
    animPhase = wrapUnit(animPhase + 4 * float(dt));
    const int n = sheetFrameCount(sheet);
    showSheetFrame(*this, sheet, std::min(int(animPhase * float(n)), n - 1));
    // The nozzle sits 20 units behind the centre and blows backwards. It is placed before the
    // exhaust ticks, so that the trail follows the rocket's present position.
    exhaust->nozzle = local2world(-20, 0, 0);
    exhaust->heading = angle + effects::PI;
    exhaust->tick(0, dt);
}

void BulletRocket::render()
{
    // Drawn first, so that the rocket covers the start of its trail.
    if (exhaust)
        exhaust->render();
    GameObject::render();
}
