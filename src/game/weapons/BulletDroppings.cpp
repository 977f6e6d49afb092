/*
 * Moves a dropping along its launch heading and splits the rest of the tick by role: the host
 * tests ships and visibility, and clients advance the animation. Movement comes first, so the
 * tests use the position reached in this tick. The speed is sent with the object, while the
 * animation phase and the skin belong to each peer.
 */
#include "game/weapons/BulletDroppings.h"

#include "engine/media/Skin.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "engine/object/ResourceManager.h"
#include "game/core/CollisionCircle.h"
#include "game/effects/EffectSupport.h"
#include "game/enemies/Visibility.h"
#include "game/weapons/Egg.h"
#include "game/weapons/SheetFrames.h"

#include <algorithm>
#include <cmath>

OXA_REGISTER_CLASS_ID(BulletDroppings, 0x562C6BBE, Bullet);
OXA_REGISTER_RPC(BulletDroppings, local_fire, 0xD8D15226);

BulletDroppings::BulletDroppings()
{
    damageKind = DAMAGE_ENEMY_SHOT;
    sheet = dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, u"bulletDroppings"));
    // A random phase keeps droppings launched together from animating in step.
    animPhase = effects::randomUnit();
    // The host never animates, so its copy keeps this skin.
    pSkin = static_cast<Skin*>(OXA_OBJECTS->resourceManager->find(true, u"debugGroup:0"));
    updateVisuals();
}

void BulletDroppings::local_fire(Half x, Half y, Unsent z, Half newAngle, Half newSpeed)
{
    setOwner(nullptr);
    position = {x, y, z};
    angle = newAngle;
    direction = {std::cos(newAngle), std::sin(newAngle), 0};
    // The picture is turned to face along the flight.
    rotation.z = newAngle;
    speed = newSpeed;
    updateVisuals();
}

void BulletDroppings::tick(double time, double dt)
{
    position = position + direction * (speed * float(dt));
    updateVisuals();
    tickHost();
    if (THEROLE->isClient())
        animate(dt);
    Bullet::tick(time, dt);
}

void BulletDroppings::tickHost()
{
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    Egg::hitFirstShip(*this, HIT_REACH);
    // Only the host decides that a dropping out of view is finished.
    if (!isVisibleNow(*this))
        bDead = true;
}

void BulletDroppings::render()
{
    if (!showsSheetFrame(*this, sheet))
        animate(0);
    Bullet::render();
}

void BulletDroppings::animate(double dt)
{
    // An empty sheet must stop here, since the clamp below would otherwise yield frame -1.
    if (!sheet || sheet->skins.empty())
        return;
    animPhase = std::fmod(animPhase + float(dt), 1.0f);
    if (animPhase < 0)
        animPhase += 1.0f;
    const int frames = int(sheet->skins.size());
    // With 10 frames, phase 0.37 gives int(3.7), frame 3; the min holds a phase rounded up to 1 on
    // the last frame.
    showSheetFrame(*this, sheet, std::min(frames - 1, int(float(frames) * animPhase)));
}

// Only the peers that show the droppings animate them, each from its own
// frame.
void BulletDroppings::listPeerValues(PeerValues& values) const
{
    Bullet::listPeerValues(values);
    values.own(pSkin);
}

void BulletDroppings::netSerializeContents(Packet& packet)
{
    Bullet::netSerializeContents(packet);
    packet.doFloat16(speed);
}
