/*
 * Flies a flapping chick that drops its shots downwards, is pushed back by hits and leaves smoke
 * and sometimes a feather when it dies. Its score and drop chances are worked out after
 * replication from the planet and the game's progress, its health at construction. Tick advances
 * the flap phase, then picks the frame and places the body from that same phase, so picture and
 * squash stay together. The minion differs only in its score.
 */
#include "game/enemies/Chick.h"

#include "engine/base/EngineCore.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/PeerValues.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/ResourceManager.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/SpriteEffects.h"
#include "game/effects/SoundAt.h"
#include "game/weapons/BulletDroppings.h"

#include <algorithm>
#include <numbers>

OXA_REGISTER_CLASS_ID(Chick, 0x04F73D02, Enemy);
OXA_REGISTER_RPC(Chick, local_construct, 0x30115B6A);
OXA_REGISTER_RPC(Chick, local_onDamageTaken, 0x917ADE14);
OXA_REGISTER_RPC(Chick, local_onDeath, 0x4157D2C8);
OXA_REGISTER_RPC(Chick, local_attack, 0xD255A1FD);
OXA_REGISTER_CLASS_ID(ChickMinion, 0x8A9A0DC3, Chick);

namespace {

constexpr float HIT_PUSH = 10.0f;
constexpr float RADIUS = 14.0f;

}  // namespace

Chick::Chick()
{
    bMayCarryKey = true;
    keyGlowSize = 150;
    weakMask = DAMAGE_GLOP;
    attackIntervalMin = 5.0;
    attackIntervalMax = 50.0;
    sheet = dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, u"chick"));
    animPhase = effects::randomUnit();
}

void Chick::netPostReplicate()
{
    Enemy::netPostReplicate();
    const GameController& game = *GameController::current();
    // The clamp holds the divisors below between 30 and 60, so a gift's chance rises from 1 in 60
    // at the start to 1 in 30 at the end.
    const float p = std::clamp(game.gameProgress, 0.0f, 1.0f);
    // Planet 3 gives 13 * 50 = 650 points.
    points = (game.planet + 10) * 50;
    carryChance[CARRY_ATOM] = 1.0f / (60.0f - 30.0f * p);
    carryCount[CARRY_ATOM] = 1;
    carryChance[CARRY_GIFT] = 1.0f / (60.0f - 30.0f * p);
    carryCount[CARRY_GIFT] = 1;
    carryChance[CARRY_FOOD_2] = 1.0f / 30.0f;
    carryCount[CARRY_FOOD_2] = 1;
    showFlapFrame();
}

void Chick::showFlapFrame()
{
    // A missing or empty sheet leaves the old skin in place.
    if (sheet && !sheet->skins.empty())
        pSkin = sheet->skins[size_t(flapFrame(animPhase, int(sheet->skins.size())))];
}

// Each peer flaps from a phase of its own, so the frame and the squash it
// gives the body (and the body's circle) are each peer's as well.
void Chick::listPeerValues(PeerValues& values) const
{
    Enemy::listPeerValues(values);
    values.own(animPhase);
    values.own(pSkin);
    values.own(scale);
    compareBodySinceStart(values);
}

void Chick::local_construct()
{
    Enemy::local_construct();
    // Health grows by 50 a planet, starting from 50 on planet 0.
    rpc_local_setHealth((GameController::current()->planet + 1) * 50, -1);
    addBodyCircle(*this, 0, 0, RADIUS);
}

void Chick::tick(double time, double dt)
{
    if (navigator)
        navigator->tick(time, dt);
    advanceFlap(animPhase, animSpeed, dt);
    showFlapFrame();
    // The knockback is passed as an offset and advanced afterwards, so a fresh push is used once
    // before it fades.
    placeFlappingBody(*this, knockback.value(), animPhase, 0, bodyScale);
    knockback.tick(dt);
    Enemy::tick(time, dt);
}

void Chick::local_onDamageTaken(OxaBase*, Half x, Half y, Unsent z, bool bKilled)
{
    if (!bKilled)
        knockback.jump((position - Vec3{x, y, z}).normalized() * HIT_PUSH, {});
}

void Chick::local_onDeath(OxaBase* killer)
{
    Enemy::local_onDeath(killer);
    if (isFieldPresented())
        showDeath();
}

void Chick::showDeath()
{
    OxaBase* list = GameController::current()->upperEffects;
    effects::spawnEffect<ParticleBurst>(list, 4, position, Cone{5, 25, 0, effects::TWO_PI}, 0.5f, 1.0f, 0xFFFFDB6A,
                                        effects::FrameList(u"smoke"), 2.0, 3.0);
    // One death in five throws a feather, 25 to 50 far. This is decoration, so it may draw from a
    // generator that peers do not share.
    if (effects::highDetail() && oxaRandom() % 5 == 0) {
        const float distance = 25 + 25 * effects::randomUnit();
        effects::spawnEffect<FeatherSprite>(list, FeatherSprite::KIND_GOLDEN, position,
                                            effects::TWO_PI * effects::randomUnit(), distance);
    }
    playGroupAt(u"chickDies", position, 0, 0.2f);
}

void Chick::local_attack(Half x, Half y, Unsent z, int32_t)
{
    GameController& game = *GameController::current();
    const float p = std::clamp(game.gameProgress, 0.0f, 1.0f);
    auto* droppings = new BulletDroppings;
    GameController::registerNew(droppings);
    // The speed comes from netRandom because each peer builds the droppings itself and all must
    // get the same value. At progress 0.4 the base is 75 + 50 = 125, before the random part.
    const float speed = 75 + 125 * p + THEROLE->netRandom.getF(10);
    droppings->rpc_local_fire(x, y, z, -std::numbers::pi_v<float> / 2, speed);
    droppings->rpc_local_netPostReplicate();
    droppings->rpc_local_netPostInitialState();
    game.enemyShots->rpc_local_addChild(droppings);
    playSoundAt(u"droppingsSound", {x, y, z}, 0, 0.25f);
}

void ChickMinion::netPostReplicate()
{
    Chick::netPostReplicate();
    // Must follow the base call, which sets the full score; the drop chances stay those of a
    // chick.
    points = 1;
}
