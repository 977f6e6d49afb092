/*
 * Gives four satellite weapons their timing, projectiles, sounds and moving pictures. The host's
 * trigger in SatelliteWeapon drives them through calls: press and burst calls switch sound loops
 * and animation states, and local_fire counts the shot through the base class, launches a bullet
 * into playerShots and refreshes the look. Each tick runs the base class first and then animates,
 * from the same counters and flags, only where weapons are presented. Shot counters that steer
 * barrels or wavering advance on every peer and are serialized, so they must not depend on
 * presentation.
 */
#include "game/weapons/SatelliteWeapons.h"

#include "engine/base/EngineCore.h"
#include "engine/base/Interval.h"
#include "engine/media/Texture.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "game/core/GameController.h"
#include "game/effects/DebugLines.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/EffectUtil.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/ShardBurst.h"
#include "game/effects/SoundAt.h"
#include "game/weapons/BulletFast.h"
#include "game/weapons/Presentation.h"
#include "game/weapons/SatelliteBullets.h"
#include "game/weapons/SheetFrames.h"

#include <algorithm>
#include <cmath>
#include <numbers>

OXA_REGISTER_CLASS_ID(SatelliteMicrogun, 0xCAD4662B, SatelliteWeapon);
OXA_REGISTER_RPC(SatelliteMicrogun, local_fire, 0x5C7A24B4);
OXA_REGISTER_RPC(SatelliteMicrogun, local_triggerDown, 0x298B9F8A);
OXA_REGISTER_RPC(SatelliteMicrogun, local_triggerUp, 0x73CE8E50);
OXA_REGISTER_RPC(SatelliteMicrogun, local_startFiring, 0x6DCCB8BF);
OXA_REGISTER_RPC(SatelliteMicrogun, local_stopFiring, 0xFCF57977);
OXA_REGISTER_CLASS_ID(SatelliteFlamethrower, 0xC8E3BB17, SatelliteWeapon);
OXA_REGISTER_RPC(SatelliteFlamethrower, local_fire, 0xC4A47F20);
OXA_REGISTER_RPC(SatelliteFlamethrower, local_triggerDown, 0xFAF54FF6);
OXA_REGISTER_RPC(SatelliteFlamethrower, local_startFiring, 0x9353A1AB);
OXA_REGISTER_RPC(SatelliteFlamethrower, local_stopFiring, 0xCF8CF4E3);
OXA_REGISTER_CLASS_ID(SatelliteFluGun, 0x80E9E278, SatelliteWeapon);
OXA_REGISTER_RPC(SatelliteFluGun, local_fire, 0xB5B53021);
OXA_REGISTER_RPC(SatelliteFluGun, local_startFiring, 0x22D5078C);
OXA_REGISTER_RPC(SatelliteFluGun, local_stopFiring, 0x9D98A2A4);
OXA_REGISTER_CLASS_ID(SatelliteRocket, 0x9D14CBCF, SatelliteWeapon);
OXA_REGISTER_RPC(SatelliteRocket, local_fire, 0x490A87D8);

namespace {

// Satellite type, spin-up, interval, retrigger delay and magazine.
constexpr SatelliteWeapon::Timing MICROGUN{0, 0.75, 0.095, 0.1, 125};
constexpr SatelliteWeapon::Timing FLAMETHROWER{1, 0.25, 0.095, 0.1, 100};
constexpr SatelliteWeapon::Timing FLU_GUN{2, 0.0, 1.0, 0.35, 15};
// The 999-second interval makes this one rocket per press in practice. The next needs a release
// and a new press, and comes no sooner than 3 seconds after the last shot.
constexpr SatelliteWeapon::Timing ROCKET{3, 0.0, 999.0, 3.0, 3};

constexpr double LOOP_FADE = 0.25;
constexpr float MICROGUN_SHOT_SPEED = 3000.0f;
constexpr float GLOP_SPEED = 256.0f;
constexpr float ROCKET_SPEED = 100.0f;
constexpr float FLAME_WAVER = 0.05f;

// A satellite's recoil: the jump and how fast it settles.
struct Kick {
    float value;
    float rate;
};
constexpr Kick MICROGUN_KICK{-8.0f, 4.0f};
constexpr Kick FLAMETHROWER_KICK{-2.0f, 4.0f};
constexpr Kick FLU_GUN_KICK{-8.0f, 2.0f};

// v turned about the screen normal by the angle.
Vec3 turned(const Vec3& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // A quarter turn takes {20, 0, 0} to about {0, 20, 0}; z passes through unchanged.
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

bool presents()
{
    return weaponsPresented();
}

// A back-and-forth phase: 0 to 0.5 and back again.
float pulse(float phase)
{
    return phase < 0.5f ? phase : 1 - phase;
}

}  // namespace

SatelliteGun::SatelliteGun(const Timing& timing, const char16_t* bodyName, const char16_t* ammoName)
    : body(findWeaponTexture(bodyName)), ammo(findWeaponTexture(ammoName))
{
    setTiming(timing);
    ammoSprite.bSkipVisibility = true;
    showSheetFrame(*this, body, 0);
}

void SatelliteGun::showBodyFrame(int index)
{
    showSheetFrame(*this, body, index);
}

void SatelliteGun::listPeerValues(PeerValues& values) const
{
    SatelliteWeapon::listPeerValues(values);
    values.own(pSkin);
}

int SatelliteGun::bodyFrames() const
{
    // Callers use the count as a divisor when they step frames, so an empty sheet must still count
    // as 1.
    return std::max(sheetFrameCount(body), 1);
}

void SatelliteGun::showAmmo()
{
    const int n = sheetFrameCount(ammo);
    // Half a magazine used on a 10-frame sheet shows frame 5. A fully used one would give 10, so
    // the min holds it at the last frame, 9.
    showSheetFrame(ammoSprite, ammo, std::min(int(float(n) * usedShare()), n - 1));
}

void SatelliteGun::followLook()
{
    // The ammo sprite is a separate object and does not move with the body by itself. The tick
    // methods call this after the base tick, so that it takes over the satellite's new place and
    // not the previous one.
    ammoSprite.position = position;
    ammoSprite.rotation = rotation;
    ammoSprite.updateVisuals();
    fireLoop.updatePan(position.x);
}

void SatelliteGun::startLoop(const char16_t* soundName)
{
    if (presents())
        fireLoop.play(findWeaponSound(soundName), position.x, position.y, position.z, 1.0f, 1.0f, 0.0);
}

void SatelliteGun::render()
{
    Satellite::render();
    // Drawn after the body, so that the ammo display lies on top of it.
    ammoSprite.render();
}

void SatelliteGun::netPostReplicate()
{
    // shotsFired can arrive with the replicated state, and otherwise the ammo frame is refreshed
    // only by a shot.
    showAmmo();
}

// The microgun.

SatelliteMicrogun::SatelliteMicrogun() : SatelliteGun(MICROGUN, u"satelliteMicrogun", u"satelliteMicrogunAmmo")
{
    frameDurationValue.setValue(0.025f);
    muzzle.bSkipVisibility = true;
    muzzle.pSkin = findWeaponSkin(u"satelliteMicrogunMuzzle:0");
}

int32_t SatelliteMicrogun::barrelOf(int32_t counter)
{
    // Counters 0, 1, 2, 3 give -1, 0, 1, 2, and the 2 is turned into 0, so the fire sweeps left,
    // middle, right, middle by offsets of -4, 0, 4 and 0 units. The counter must not be negative,
    // since % would then give negative remainders.
    const int32_t barrel = counter % 4 - 1;
    return barrel == 2 ? 0 : barrel;
}

void SatelliteMicrogun::local_fire(Half x, Half y, Unsent z, Half heading)
{
    // Comes first so that showAmmo below sees the new count. On the last round it also flags the
    // satellite dead on the host, but the rest of this method still runs and the round is
    // launched.
    SatelliteWeapon::local_fire(x, y, z, heading);
    const int32_t barrel = barrelOf(barrelCounter);
    const Vec3 muzzlePoint = Vec3(x, y, z) + turned({10, 4.0f * float(barrel), 0}, heading);
    PlayerInfo* owner = playerOwnerOrNull();
    Bullet::spawn<BulletMicrogun>(GameController::current()->playerShots, [&](BulletMicrogun& shot) {
        shot.rpc_local_fire(owner, muzzlePoint.x, muzzlePoint.y, muzzlePoint.z, heading, MICROGUN_SHOT_SPEED);
    });
    rpc_local_kick(MICROGUN_KICK.value, MICROGUN_KICK.rate);
    // Advanced after use and outside the presentation check, so that peers agree on the barrel of
    // the next shot.
    ++barrelCounter;
    if (presents())
        showShot({x, y, z}, heading, barrel);
}

void SatelliteMicrogun::showShot(const Vec3& at, float heading, int32_t barrel)
{
    showAmmo();
    // In the satellite's own coordinates, unlike the bullet's start point above; flashMuzzle adds
    // the satellite's transform.
    muzzle.position = {20, 4.0f * float(barrel), 0};
    muzzle.updateVisuals();
    // A random part varies the size of each flash, which then runs down to 0 in flashMuzzle.
    muzzleValue.setValue(0.75f + 0.5f * effects::randomUnit());
    muzzleValue.setTarget(0, 0);
    if (effects::highDetail() && oxaRandom() % 10 == 0)
        effects::spawnEffect<ShardBurst>(GameController::current()->lowerEffects, effects::findSkin(u"sparkB:0"), 1,
                                         at + turned({20, 4.0f * float(barrel), 0}, heading),
                                         Spray{heading, std::numbers::pi_v<float> / 4, 50, 100, 0.5f, 1.0f}, 8.0);
}

void SatelliteMicrogun::local_triggerDown()
{
    if (!presents())
        return;
    spinState = SPIN_UP;
    spinLoop.play(findWeaponSound(u"satelliteMicrogunSpinUp"), position.x, position.y, position.z, 1.0f, 1.0f, 0.0);
    frameDurationValue.setTarget(0.025f, 0);
}

void SatelliteMicrogun::local_triggerUp()
{
    if (!presents())
        return;
    // A release during spin-up ends here and the barrel stops at once. A release during fire is
    // followed by local_stopFiring, which replaces this state with SPIN_DOWN and lets the barrel
    // run out.
    spinState = SPIN_STOPPED;
    spinLoop.stop(LOOP_FADE);
}

void SatelliteMicrogun::local_startFiring()
{
    if (!presents())
        return;
    startLoop(u"satelliteMicrogunFireLoop");
    spinState = SPIN_FIRING;
}

void SatelliteMicrogun::local_stopFiring()
{
    if (!presents())
        return;
    spinState = SPIN_DOWN;
    // The frame time grows from 0.025 towards 0.1 second, so the barrel slows down; spinBarrel
    // ends the run once this value has reached its target.
    frameDurationValue.setTarget(0.1f, 0);
    fireLoop.stop(LOOP_FADE);
    playSoundAt(u"satelliteMicrogunSpinDown", position, 0, 0);
}

void SatelliteMicrogun::tick(double time, double dt)
{
    SatelliteWeapon::tick(time, dt);
    if (!presents())
        return;
    spinBarrel(time, dt);
    flashMuzzle(time, dt);
    followLook();
}

// The barrel turns while the gun spins up, fires and slows down; it stops
// on the frame it reached once it has slowed to a tenth of a second a
// frame.
void SatelliteMicrogun::spinBarrel(double time, double dt)
{
    if (spinState == SPIN_STOPPED)
        return;
    frameDurationValue.tick(time, dt);
    if (!intervalElapsed(frameTimer, dt, frameDuration))
        return;
    frameIndex = (frameIndex + 1) % bodyFrames();
    // The new duration is taken over only when a frame changes, so a frame keeps the length it
    // started with while the underlying value goes on moving.
    frameDuration = frameDurationValue.value;
    if (spinState == SPIN_DOWN && frameDurationValue.progress >= 1.0f)
        spinState = SPIN_STOPPED;
    showBodyFrame(frameIndex);
}

void SatelliteMicrogun::flashMuzzle(double time, double dt)
{
    // The value is read before it ticks, so a flash set during the base tick is shown once at its
    // full starting strength.
    const float v = muzzleValue.value;
    if (v <= 0)
        return;
    // The value can start above 1, which is fine for the scale but has to be clamped for the
    // alpha.
    setAlpha(muzzle, 255.0f * std::clamp(v, 0.0f, 1.0f));
    muzzle.scale = {v, v, 1};
    muzzle.setPostMatrix(&xform);
    muzzleValue.tick(time, dt);
}

void SatelliteMicrogun::render()
{
    // Drawn before the body, so that the flash appears to come from beneath it.
    if (muzzleValue.value > 0)
        muzzle.render();
    SatelliteGun::render();
}

void SatelliteMicrogun::netSerializeContents(Packet& packet)
{
    SatelliteWeapon::netSerializeContents(packet);
    // Sent so that a peer that receives the satellite midway continues with the same barrel.
    packet.doInt(barrelCounter);
}

// The flamethrower.

SatelliteFlamethrower::SatelliteFlamethrower()
    : SatelliteGun(FLAMETHROWER, u"satelliteFlamethrower", u"satelliteFlamethrowerAmmo"),
      smokeInterval(effects::highDetail() ? 0.025 : 0.05)
{
}

// Swings the flame by at most 0.05 radians to either side: counter 0 gives 0.05, counter 1 about
// 0.027 and counter 3 about -0.05. It depends on the counter alone and not on a random number, so
// peers with equal counters get the same heading.
float SatelliteFlamethrower::waver(int32_t counter)
{
    return FLAME_WAVER * std::cos(float(counter));
}

void SatelliteFlamethrower::local_fire(Half x, Half y, Unsent z, Half heading)
{
    SatelliteWeapon::local_fire(x, y, z, heading);
    PlayerInfo* owner = playerOwnerOrNull();
    const float flameHeading = heading + waver(fireCounter);
    Bullet::spawn<BulletFlamethrower>(GameController::current()->playerShots, [&](BulletFlamethrower& flame) {
        flame.rpc_local_fire(owner, x, y, z, flameHeading);
    });
    rpc_local_kick(FLAMETHROWER_KICK.value, FLAMETHROWER_KICK.rate);
    ++fireCounter;
    if (presents())
        showAmmo();
}

void SatelliteFlamethrower::local_triggerDown()
{
    // Sounds on the press, before the quarter-second spin-up has let the first flame out.
    if (presents())
        playSoundAt(u"satelliteFlamethrowerFire", position, -0.1f, 0.1f);
}

void SatelliteFlamethrower::local_startFiring()
{
    if (!presents())
        return;
    startLoop(u"satelliteFlamethrowerFireLoop");
    bFlameEffects = true;
}

void SatelliteFlamethrower::local_stopFiring()
{
    if (!presents())
        return;
    bFlameEffects = false;
    fireLoop.stop(0.5);
}

void SatelliteFlamethrower::tick(double time, double dt)
{
    SatelliteWeapon::tick(time, dt);
    if (!presents())
        return;
    if (bFlameEffects)
        showFlame(dt);
    followLook();
}

void SatelliteFlamethrower::showFlame(double dt)
{
    // Runs only while flames are on, so the body keeps its last frame when firing stops. Frames
    // and smoke have separate timers, and the smoke may return early without holding up the
    // frames.
    if (intervalElapsed(frameTimer, dt, frameDuration)) {
        frameIndex = (frameIndex + 1) % bodyFrames();
        showBodyFrame(frameIndex);
    }
    if (!intervalElapsed(smokeTimer, dt, smokeInterval))
        return;
    // Smoke leaves 20 units ahead of the centre. fireCounter has already moved past the last
    // flame, so the smoke leans the way the next flame will go.
    effects::spawnEffect<SmokePuffBurst>(
        GameController::current()->lowerEffects, 1, position + turned({20, 0, 0}, angle),
        Cone{300, 350, angle + waver(fireCounter), std::numbers::pi_v<float> / 32}, 0.75f, 1.25f, 1.0, 1.5);
}

void SatelliteFlamethrower::netSerializeContents(Packet& packet)
{
    SatelliteWeapon::netSerializeContents(packet);
    packet.doInt(fireCounter);
}

// The flu gun.

SatelliteFluGun::SatelliteFluGun() : SatelliteGun(FLU_GUN, u"satelliteFlugun", u"satelliteFlugunAmmo") {}

void SatelliteFluGun::local_fire(Half x, Half y, Unsent z, Half heading)
{
    SatelliteWeapon::local_fire(x, y, z, heading);
    PlayerInfo* owner = playerOwnerOrNull();
    // The glob starts 20 units ahead of the satellite along the heading of the shot, so it leaves
    // from the front and not from the centre.
    const Vec3 mouth = Vec3(x, y, z) + turned({20, 0, 0}, heading);
    Bullet::spawn<BulletFluGlop>(GameController::current()->playerShots, [&](BulletFluGlop& glob) {
        glob.rpc_local_fire(owner, mouth.x, mouth.y, Unsent(mouth.z), heading, GLOP_SPEED);
    });
    rpc_local_kick(FLU_GUN_KICK.value, FLU_GUN_KICK.rate);
    if (!presents())
        return;
    showAmmo();
    playSoundAt(u"satelliteFluGunFire", {x, y, z}, -0.25f, 0.25f);
}

void SatelliteFluGun::local_startFiring()
{
    if (!presents())
        return;
    startLoop(u"satelliteFluGunFireLoop");
    bGlowLooping = true;
}

void SatelliteFluGun::local_stopFiring()
{
    if (!presents())
        return;
    bGlowLooping = false;
    fireLoop.stop(LOOP_FADE);
}

// The body pulses once a second while firing and settles on its first
// frame otherwise.
void SatelliteFluGun::tick(double time, double dt)
{
    SatelliteWeapon::tick(time, dt);
    if (!presents())
        return;
    glowPhase += float(dt);
    // While firing the phase wraps and the pulse repeats. Afterwards it runs on to 1 and stays
    // there, where pulse gives 0 and so frame 0; the current beat ends smoothly and does not snap
    // back.
    glowPhase = bGlowLooping ? std::fmod(glowPhase, 1.0f) : std::min(glowPhase, 1.0f);
    const int n = bodyFrames();
    // With 8 frames, phase 0.25 gives frame 4, and the peak at 0.5 gives 8, held to 7.
    showBodyFrame(std::min(int(2 * pulse(glowPhase) * float(n)), n - 1));
    followLook();
}

// The rocket.

namespace {

// Each magazine sprite moves from A to B and from colour C to D as the
// next rocket comes up; it is hidden once no more than the limit are left.
struct MagazineSlot {
    Vec3 from;
    Vec3 to;
    float scaleBase;
    float scaleGrowth;
    uint32_t colorFrom;
    uint32_t colorTo;
    int32_t hiddenAtOrBelow;
};
// Each row ends with the place, scale and colour the next row starts with. When a shot sets the
// reload back to 0, each remaining sprite therefore stands where its neighbour just was, and the
// change of sprite does not show. Keep the rows matched when editing. The limits 2, 1 and 0 hide
// the rearmost sprite first.
constexpr std::array<MagazineSlot, SatelliteRocket::ROCKETS> MAGAZINE{{
    {{-15, 10, 0}, {-10, 10, 0}, 0.0f, 0.5f, 0x00808080, 0xFF808080, 2},
    {{-10, 10, 0}, {-5, -10, 0}, 0.5f, 0.25f, 0xFF808080, 0xFFCCCCCC, 1},
    {{-5, -10, 0}, {0, 0, 0}, 0.75f, 0.25f, 0xFFCCCCCC, 0xFFFFFFFF, 0},
}};


}  // namespace

SatelliteRocket::SatelliteRocket()
{
    setTiming(ROCKET);
    // Starts as fully reloaded, so that a new satellite shows its magazine in place and not on the
    // move.
    reloadValue.setValue(1.0f);
    for (Renderable& rocket : rockets) {
        rocket.bSkipVisibility = true;
        rocket.pSkin = findWeaponSkin(u"satelliteRocket:0");
    }
}

void SatelliteRocket::local_fire(Half x, Half y, Unsent z, Half heading)
{
    SatelliteWeapon::local_fire(x, y, z, heading);
    PlayerInfo* owner = playerOwnerOrNull();
    Bullet::spawn<BulletRocket>(GameController::current()->playerShots, [&](BulletRocket& rocket) {
        rocket.rpc_local_fire(owner, x, y, z, heading, ROCKET_SPEED);
    });
    // Set to 0 before the new target, so that the reload runs its full course from 0 to 1 after
    // each launch.
    reloadValue.setValue(0);
    reloadValue.setTarget(1.0f, 0);
    if (presents())
        playSoundAt(u"satelliteRocketFire", {x, y, z}, 0, 0);
}

void SatelliteRocket::tick(double time, double dt)
{
    SatelliteWeapon::tick(time, dt);
    reloadValue.tick(time, dt);
    if (presents())
        placeMagazine();
}

// The magazine holds still while the launch is fresh and moves up in the
// second half of the reload.
void SatelliteRocket::placeMagazine()
{
    // Reload values up to 0.5 give 0, 0.75 gives 0.5 and 1 gives 1.
    const float g = std::clamp((reloadValue.value - 0.5f) * 2, 0.0f, 1.0f);
    // After the first of three shots 2 are left: the first slot is hidden, as 2 <= 2, and the
    // other two stay visible.
    const int32_t left = maxShots - shotsFired;
    for (size_t i = 0; i < rockets.size(); ++i) {
        const MagazineSlot& slot = MAGAZINE[i];
        Renderable& rocket = rockets[i];
        rocket.position = slot.from + (slot.to - slot.from) * g;
        const float s = slot.scaleBase + slot.scaleGrowth * g;
        rocket.scale = {s, s, 1};
        rocket.updateVisuals();
        // Slot positions are relative to the satellite, and its transform carries them into the
        // field.
        rocket.setPostMatrix(&xform);
        rocket.color = blendColor(slot.colorFrom, slot.colorTo, g);
        rocket.bHidden = left <= slot.hiddenAtOrBelow;
    }
}

void SatelliteRocket::render()
{
    Satellite::render();
    // Drawn in slot order over the body, so that the rocket next to launch, in the last slot, lies
    // on top.
    for (Renderable& rocket : rockets)
        rocket.render();
}
