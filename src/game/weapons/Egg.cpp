/*
 * Moves an egg in a straight line on each peer, while the host decides when it breaks, leaves the
 * view or hurts a ship. local_fire turns heading and speed into a velocity and picks the picture;
 * tick then moves the egg before tickHost tests the new position. hitFirstShip takes any Bullet,
 * so other enemy shots can share its ship test.
 */
#include "game/weapons/Egg.h"

#include "engine/media/Skin.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/ResourceManager.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/effects/EggBreakSprite.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/Visibility.h"
#include "game/weapons/Presentation.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(Egg, 0x00013333, Bullet);
OXA_REGISTER_RPC(Egg, local_fire, 0x769439DB);
OXA_REGISTER_RPC(Egg, local_break, 0x45140517);

Egg::Egg()
{
    damageKind = DAMAGE_ENEMY_SHOT;
    // Gives -16 to 0: a draw of 0.25 makes -12, and the egg breaks 12 below the ground line. Each
    // peer draws its own value, but the break is decided by the host's.
    groundOffset = effects::randomUnit() * GROUND_SPREAD - GROUND_SPREAD;
    pSkin = static_cast<Skin*>(OXA_OBJECTS->resourceManager->find(true, u"egg:0"));
    updateVisuals();
}

void Egg::local_fire(Half x, Half y, Unsent z, Half newAngle, Half speed, bool bFlagA, bool bFlagB)
{
    angle = newAngle;
    direction = {std::cos(newAngle), std::sin(newAngle), 0};
    position = {x, y, z};
    velocity = direction * speed;
    rotation.z = newAngle;
    frame = uint8_t(frameFor(bFlagA, bFlagB));
    showFrame();
    updateVisuals();
}

void Egg::showFrame()
{
    // If the sheet is missing or has too few frames, the skin that was set before stays.
    const auto* sheet = dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, u"egg"));
    if (sheet && frame < sheet->skins.size())
        pSkin = sheet->skins[frame];
}

void Egg::tick(double time, double dt)
{
    position = position + velocity * float(dt);
    updateVisuals();
    tickHost();
    Bullet::tick(time, dt);
}

// The egg still hurts a ship it touches in the tick it breaks or leaves.
void Egg::tickHost()
{
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    if (!isVisibleNow(*this))
        bDead = true;
    if (GameController::current()->getGroundLine() + groundOffset > position.y) {
        rpc_local_break();
        bDead = true;
    }
    hitFirstShip(*this, 0);
}

void Egg::local_break()
{
    if (!weaponsPresented())
        return;
    // The call carries no place, so each client puts the splat where its own copy of the egg is.
    effects::spawnEffect<EggBreakSprite>(GameController::current()->lowerEffects, position.x, position.y, position.z);
    playSoundAt(u"eggBreakSound", position, -0.25f, 0.0f);
}

void Egg::hitFirstShip(Bullet& shot, float extraRadius)
{
    for (const BasicLink* link = GameController::current()->playerHitList.firstChild; link; link = link->next) {
        auto* circle = static_cast<CollisionCircle*>(static_cast<const ObjectRefNode*>(link)->target());
        // The first circle in list order that passes is hit, not the nearest, and the search ends
        // there, so a shot touching two circles hurts through one. A circle without an owner can
        // still be hit.
        if (!circle || !circle->bActive || !circle->bInsideField ||
            (circle->getOwner() && circle->getOwner()->bCollisionsOff))
            continue;
        if (!circle->sweepHitsPoint(shot.position, extraRadius))
            continue;
        shot.rpc_collideWithCircle(circle);
        return;
    }
}

void Egg::netSerializeContents(Packet& packet)
{
    Bullet::netSerializeContents(packet);
    packet.doFloat16(velocity.x);
    packet.doFloat16(velocity.y);
    // A peer that takes the egg from a full state never saw it laid.
    packet.doBits(frame, FRAME_BITS);
    if (!packet.bWriting) {
        velocity.z = 0;
        showFrame();
    }
}
