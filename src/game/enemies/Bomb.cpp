/*
 * Moves a weak bomb along its navigator's path, sparks its fuse where the game is shown and blows
 * it up on death. Construction sets the blast radius, health, tilt and collision circle. Death
 * then uses that radius twice, for the host's shock wave and for the ring drawn on presenting
 * peers, so what is seen matches what is dealt.
 */
#include "game/enemies/Bomb.h"

#include "engine/base/Interval.h"
#include "engine/media/Skin.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "engine/object/ResourceManager.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/Navigator.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/SoundAt.h"
#include "game/weapons/Presentation.h"
#include "game/weapons/Shockwave.h"

OXA_REGISTER_CLASS_ID(Bomb, 0x002617A0, Enemy);
OXA_REGISTER_RPC(Bomb, local_construct, 0xAB4A2708);
OXA_REGISTER_RPC(Bomb, local_onDeath, 0xBA0D1EE6);

Bomb::Bomb()
{
    points = POINTS;
    pSkin = static_cast<Skin*>(OXA_OBJECTS->resourceManager->find(true, u"bomb:0"));
    updateVisuals();
}

// The tilt is centred on zero: a random value of 0.5 leaves the bomb level and 0.75 turns it by an
// eighth of pi.
void Bomb::local_construct(Half newBlastRadius)
{
    Enemy::local_construct();
    blastRadius = newBlastRadius;
    rpc_local_setHealth(HEALTH, -1);
    // A tilt within a quarter turn that only moves the fuse's sparks.
    rotation.z = effects::randomUnit() * effects::HALF_PI - effects::HALF_PI / 2;
    updateVisuals();
    auto* circle = new CollisionCircle;
    GameController::registerNew(circle);
    circle->rpc_local_construct(static_cast<GameObject*>(this), 0.0f, 0.0f, Unsent(0), RADIUS);
    circle->rpc_local_netPostReplicate();
    circle->rpc_local_netPostInitialState();
}

// A killer without a player makes only the ring and the sound.
void Bomb::local_onDeath(OxaBase* killer)
{
    Enemy::local_onDeath(killer);
    {
        // Only the host creates the shock wave. The cast also yields null for a null killer, so a
        // death without one goes straight on to the ring and sound.
        ServerOnlyGuard guard;
        const auto* shot = dynamic_cast<GameObject*>(killer);
        if (!guard.bSkip && shot && shot->playerOwnerOrNull())
            Shockwave::server_create(shot->playerOwnerOrNull(), position, {blastRadius, 2000, 200, 32, 1.0});
    }
    if (!weaponsPresented())
        return;
    effects::spawnEffect<ExpandingRing>(GameController::current()->upperEffects, effects::findSkin(u"ringC:0"), position,
                                        0xFFFF8000, blastRadius, 0.5, 1.0);
    playSoundAt(u"explosionMissile", position, 0, 0.25f);
}

void Bomb::tick(double time, double dt)
{
    if (navigator) {
        navigator->tick(time, dt);
        position = navigator->position;
        updateVisuals();
    }
    // Runs after the move, so the glints start from the new place.
    sparkFuse(dt);
    Enemy::tick(time, dt);
}

// A glint flies off the tip of the fuse every twentieth of a second.
void Bomb::sparkFuse(double dt)
{
    // Tested before the timer, so sparkTimer stands still on a peer that shows nothing.
    if (!weaponsPresented())
        return;
    if (!intervalElapsed(sparkTimer, dt, SPARK_INTERVAL))
        return;
    // The point is given in the bomb's own frame, which makes the sparks follow its tilt. However
    // long the frame was, one call spawns at most one glint.
    effects::spawnEffect<GlintBurst>(GameController::current()->middleEffects, 1, local2world(20, 5, 0),
                                     Cone{5, 20, 0, effects::TWO_PI}, 0xFFFFFFFF, 2.0);
}

void Bomb::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    packet.doFloat16(blastRadius);
}

void Bomb::listPeerValues(PeerValues& values) const
{
    Enemy::listPeerValues(values);
    values.own(rotation);
}
