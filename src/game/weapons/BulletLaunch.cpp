/*
 * Throws spinning chicks, gromlets and food across the field as enemy shots. LaunchedShot holds
 * the shared flight, ship test and spin; LaunchedAnimal adds a squeal at launch and feathers shed
 * on the way, and the food adds a frame from a sheet and its own rule for having left the field.
 * Position and speed drive the flight on every peer, whereas the spin is a client matter and its
 * rotation stays with each peer.
 */
#include "game/weapons/BulletLaunch.h"

#include "engine/base/Angles.h"
#include "engine/base/EngineCore.h"
#include "engine/base/Interval.h"
#include "engine/media/Skin.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "engine/object/ResourceManager.h"
#include "game/core/GameController.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/SpriteEffects.h"
#include "game/weapons/EnemyShot.h"
#include "game/weapons/Presentation.h"
#include "game/effects/SoundAt.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(BulletLaunchChick, 0x6D7B6945, Bullet);
OXA_REGISTER_RPC(BulletLaunchChick, local_fire, 0xF88AED6D);
OXA_REGISTER_CLASS_ID(BulletLaunchGromlet, 0xB9FADBF8, Bullet);
OXA_REGISTER_RPC(BulletLaunchGromlet, local_fire, 0x6910A4E0);
OXA_REGISTER_CLASS_ID(BulletLaunchFood, 0x50E6794B, Bullet);
OXA_REGISTER_RPC(BulletLaunchFood, local_fire, 0xB5A91073);

namespace {


Skin* findSkin(const char16_t* name)
{
    return static_cast<Skin*>(OXA_OBJECTS->resourceManager->find(true, name));
}

// Either way round, from once to twice the base rate.
float drawSpin(float base)
{
    // The low bit picks the sense of rotation. A base of TWO_PI gives one to two turns a second.
    const float sign = (oxaRandom() & 1) ? 1.0f : -1.0f;
    return sign * base * (1 + effects::randomUnit());
}

}  // namespace

LaunchedShot::LaunchedShot(float hitReach, float spinBase) : hitReach(hitReach)
{
    damageKind = DAMAGE_ENEMY_SHOT;
    // Drawn in the constructor and not put in the packet, so the same shot may spin differently on
    // two peers.
    spin = drawSpin(spinBase);
}

void LaunchedShot::launch(float x, float y, Unsent z, float newAngle, float newSpeed)
{
    setOwner(nullptr);
    position = {x, y, z};
    setAngle(newAngle);
    speed = newSpeed;
    updateVisuals();
}

void LaunchedShot::tick(double time, double dt)
{
    position = position + direction * (speed * float(dt));
    updateVisuals();
    // Both must agree before the shot ends. The ship test stands first because it has to run each
    // tick, whatever isGone says.
    if (serverHitShips(*this, hitReach) && isGone())
        bDead = true;
    if (THEROLE->isClient()) {
        // Adds to the rotation alone and leaves direction as it was, so the spin cannot bend the
        // path.
        rotation.z += spin * float(dt);
        updateVisuals();
    }
    Bullet::tick(time, dt);
}

void LaunchedShot::listPeerValues(PeerValues& values) const
{
    Bullet::listPeerValues(values);
    // Marks the rotation as the peer's own, since each one turns its copy by its own spin.
    values.own(rotation);
}

void LaunchedShot::netSerializeContents(Packet& packet)
{
    Bullet::netSerializeContents(packet);
    packet.doFloat16(speed);
}

LaunchedAnimal::LaunchedAnimal(float hitReach, const char16_t* squeal, int featherKind, uint32_t featherOdds)
    : LaunchedShot(hitReach, TWO_PI), squeal(squeal), featherKind(featherKind), featherOdds(featherOdds)
{
}

void LaunchedAnimal::launchAnimal(float x, float y, Unsent z, float newAngle, float newSpeed)
{
    // Launching comes first because the squeal is played at the position it sets.
    launch(x, y, z, newAngle, newSpeed);
    if (THEROLE->isClient())
        playGroupAt(squeal, position, 0.0f, 0.2f);
}

// The feathers fall where the animal has just moved to.
void LaunchedAnimal::tick(double time, double dt)
{
    LaunchedShot::tick(time, dt);
    if (weaponsPresented() && effects::highDetail())
        shedFeathers(dt);
}

void LaunchedAnimal::shedFeathers(double dt)
{
    if (!intervalElapsed(trailTimer, dt, TRAIL_INTERVAL))
        return;
    // Passes once in featherOdds intervals on average: one in 8 for the chick, one in 10 for the
    // gromlet. The odds must not be 0, as they are the divisor.
    if (uint32_t(oxaRandom()) % featherOdds != 0)
        return;
    // One to three feathers, each with its own direction and a radius from 25 to 50.
    const uint32_t count = uint32_t(oxaRandom()) % 3 + 1;
    for (uint32_t i = 0; i < count; ++i) {
        const float turn = TWO_PI * effects::randomUnit();
        const float radius = 25 + 25 * effects::randomUnit();
        effects::spawnEffect<FeatherSprite>(GameController::current()->lowerEffects, featherKind, position, turn,
                                            radius);
    }
}

BulletLaunchChick::BulletLaunchChick() : LaunchedAnimal(10.0f, u"chickDies", 6, 8)
{
    pSkin = findSkin(u"chick:0");
    updateVisuals();
}

BulletLaunchGromlet::BulletLaunchGromlet() : LaunchedAnimal(20.0f, u"gromletDies", 3, 10)
{
    pSkin = findSkin(u"gromletLaunch:0");
    updateVisuals();
}

// Twice the animals' spin base, so food makes two to four turns a second.
BulletLaunchFood::BulletLaunchFood() : LaunchedShot(10.0f, 2 * TWO_PI) {}

void BulletLaunchFood::local_fire(int32_t newFrame, Half x, Half y, Unsent z, Half newAngle, Half newSpeed)
{
    frameIndex = newFrame;
    // The skin is chosen before launch so that the visuals updated there already use it.
    showFrame();
    launch(x, y, z, newAngle, newSpeed);
    // The spin starts from the heading; the visuals need another update because launch made its
    // own before this change.
    rotation.z = newAngle;
    updateVisuals();
}

void BulletLaunchFood::showFrame()
{
    const auto* sheet = dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, u"ironchefProjectiles"));
    // A negative index becomes huge in the cast and fails the same test as one past the end; the
    // skin then stays as it was.
    if (sheet && size_t(frameIndex) < sheet->skins.size())
        pSkin = sheet->skins[size_t(frameIndex)];
}

void BulletLaunchFood::netPostReplicate()
{
    LaunchedShot::netPostReplicate();
    // Covers a peer that got the frame index in a packet and not through local_fire.
    showFrame();
}

// Out of view and moving away past an edge of the field.
bool BulletLaunchFood::isGone() const
{
    const auto [left, top, right, bottom] = GameController::current()->playRect;
    // The direction counts as well as the place: food beyond the right edge but flying left is
    // still on its way in and is kept. Zero movement on that axis counts as leaving. The top edge
    // is the larger y.
    return (position.x > right && direction.x >= 0) || (position.x < left && direction.x <= 0) ||
           (position.y > top && direction.y >= 0) || (position.y < bottom && direction.y <= 0);
}

void BulletLaunchFood::netSerializeContents(Packet& packet)
{
    // Calls Bullet's version and not LaunchedShot's, which would put the speed in the packet a
    // second time.
    Bullet::netSerializeContents(packet);
    packet.doInt(frameIndex);
    packet.doFloat16(speed);
    // Only a reader checks the index, and it resets a bad one to 0 before failing the packet, so
    // showFrame never sees it.
    if (!packet.bWriting && !isValidFrame(frameIndex)) {
        frameIndex = 0;
        packet.fail();
    }
}
