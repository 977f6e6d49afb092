/*
 * Runs an enemy assembled from a body, two lower parts and two bending arms, all drawn through its
 * own matrix. One flap phase drives both the bobbing of the body and the swing of the limbs, while
 * hits add a knockback and a short shake. Rising damage stages swap the part frames and throw off
 * debris. What peers must agree on, such as the starting phase and the direction of a shot, is
 * drawn from the shared generator; looks use local random numbers and are left out where nothing
 * is displayed.
 */
#include "game/enemies/Astronaut.h"

#include "engine/base/Angles.h"
#include "engine/media/Skin.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/PeerValues.h"
#include "engine/object/ResourceManager.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/effects/BendSkin.h"
#include "game/effects/DebrisBurst.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/FireballBurst.h"
#include "game/effects/SpriteEffects.h"
#include "game/effects/SoundAt.h"
#include "game/weapons/BulletBolt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

OXA_REGISTER_CLASS_ID(Astronaut, 0xA8918F41, EnemyDamageStage);
OXA_REGISTER_RPC(Astronaut, local_construct, 0x0C601A69);
OXA_REGISTER_RPC(Astronaut, local_onDamageTaken, 0x64FF0493);
OXA_REGISTER_RPC(Astronaut, local_onDeath, 0x389CC607);
OXA_REGISTER_RPC(Astronaut, local_attack, 0xF119A95C);

namespace {

constexpr float BOB = 4.0f;
constexpr float HIT_PUSH = 8.0f;
// The swing runs from -pi/4 to 5 pi/16 and back once a second.
constexpr float SWING_RANGE = 1.7671459f;
constexpr float SWING_LOW = 0.7853982f;
constexpr float SHAKE_DECAY = 2.0f;
// The arm strip's origin: the middle of its left edge.
constexpr int LEFT_MIDDLE = 4;

Skin* frame(int n)
{
    // The index is not checked, so n must stay within 0 to 8. Frame 8 is the strip for the arms,
    // the others are body and lower parts.
    const char16_t* names[] = {u"astronaut:0", u"astronaut:1", u"astronaut:2", u"astronaut:3", u"astronaut:4",
                               u"astronaut:5", u"astronaut:6", u"astronaut:7", u"astronaut:8"};
    return static_cast<Skin*>(OXA_OBJECTS->resourceManager->find(true, names[n]));
}

// What breaks off the suit on entering a stage: the debris kind and count,
// the point in the astronaut's own frame, the spray, and the sound (a
// single one, or a pick of a group).
struct StageBreak {
    int kind;
    int count;
    float x;
    float y;
    Spray spray;
    const char16_t* sound;
    bool bGroup;
};
constexpr StageBreak STAGE_BREAKS[] = {
    {8, 8, 0, 20, {PI / 2, PI, 100, 300, 0.5f, 1.0f}, u"glassShatterLight", false},
    {7, 5, -20, -40, {3.9269908f, PI, 100, 300, 0.35f, 0.75f}, u"explosionMetals", true},
    {7, 5, 20, -40, {-PI / 4, PI, 100, 300, 0.35f, 0.75f}, u"explosionMetals", true},
    {7, 10, 0, 0, {0, 2 * PI, 100, 300, 0.5f, 1.0f}, u"explosionMetals", true},
};

void showSkin(Renderable& part, Skin* skin)
{
    // Most calls find the right frame already in place, as one stage change alters only one part,
    // so the visuals are refreshed just for that one.
    if (part.pSkin == skin)
        return;
    part.pSkin = skin;
    part.updateVisuals();
}

}  // namespace

Astronaut::Astronaut()
{
    numDamageStages = 5;
    maxDamagePerHit = 1000;
    points = POINTS;
    attackIntervalMin = 1.0;
    attackIntervalMax = 5.0;
    attacksPerBurst = 3;
    burstInterval = 0.25;
    bMayCarryKey = true;
    keyGlowSize = 300;
    resistMask = DAMAGE_GLOP;
    const struct {
        CarryKind kind;
        float chance;
        int32_t count;
    } carried[] = {{CARRY_ATOM, 0.1f, 1},         {CARRY_GIFT, 0.1f, 1},   {CARRY_FOOD_9, 0.025f, 1},
                   {CARRY_FOOD_8, 1.0f / 30, 1}, {CARRY_FOOD_7, 0.05f, 1}, {CARRY_RANDOM_FOOD, 0.1f, 1},
                   {CARRY_FOOD_0, 1.0f, 5}};
    for (const auto& item : carried) {
        carryChance[item.kind] = item.chance;
        carryCount[item.kind] = item.count;
    }
    // Only a provisional phase: local_construct replaces it with one from the shared generator.
    animPhase = effects::randomUnit();
    if (const Skin* strip = frame(8)) {
        for (Renderable& arm : arms) {
            auto* bend = new BendSkin;
            bend->setSourceSkin(strip);
            bend->numSegments = effects::highDetail() ? 8 : 4;
            bend->allocate();
            // Once, on the straight strip: the shoulder stays where it is
            // however the arm bends.
            bend->setAnchor(LEFT_MIDDLE);
            arm.pSkin = bend;
            arm.bOwnsSkin = true;
        }
    }
    // Both arms are given the same bend, so mirroring the first one makes the pair move
    // symmetrically.
    arms[0].scale = {-1, 1, 1};
}

void Astronaut::listPeerValues(PeerValues& values) const
{
    EnemyDamageStage::listPeerValues(values);
    compareBodySinceStart(values);
}

void Astronaut::local_construct()
{
    Enemy::local_construct();
    // Planet 0 gives 2000 health and each further planet 250 more. The maximum is set first, so
    // that the enemy starts at full health.
    maxHealth = (GameController::current()->planet + 8) * 250;
    rpc_local_setHealth(maxHealth, -1);
    // This draw advances the shared generator, so it must not depend on whether a peer displays
    // the field, or later draws would differ between peers.
    animPhase = THEROLE->netRandom.getF(1.0f);
    const struct {
        float y;
        float radius;
    } circleTable[] = {{-10, 25}, {28, 16}};
    // The centres are 38 apart and the radii add up to 41, so the two circles overlap by 3 and
    // leave no gap between them.
    for (const auto& c : circleTable)
        addBodyCircle(*this, 0, c.y, c.radius);
}

void Astronaut::updateDamageStageSkin()
{
    const int32_t s = damageStage;
    // Stage 1 changes the body, 2 the first lower part, 3 the second and 4 the body again. Stage
    // 2, for example, shows frames 1, 5 and 4.
    showSkin(body, frame(s > 3 ? 2 : s > 0 ? 1 : 0));
    showSkin(lowerParts[0], frame(s > 1 ? 5 : 3));
    showSkin(lowerParts[1], frame(s > 2 ? 6 : 4));
}

void Astronaut::updateVisuals()
{
    EnemyDamageStage::updateVisuals();
    // The parts take this object's matrix on top of their own, so their positions and rotations
    // are given in the astronaut's frame.
    body.setPostMatrix(&xform);
    for (Renderable& part : lowerParts)
        part.setPostMatrix(&xform);
    for (Renderable& arm : arms)
        arm.setPostMatrix(&xform);
}

void Astronaut::tick(double time, double dt)
{
    if (navigator)
        navigator->tick(time, dt);
    advanceFlap(animPhase, 1.0f, dt);
    // Uses the phase just advanced but the knockback as it stood before this step, since the
    // knockback ticks only afterwards.
    placeFlappingBody(*this, knockback.value(), animPhase, BOB, 1.0f);
    swingParts(time, dt, flapCosine(animPhase));
    knockback.tick(dt);
    EnemyDamageStage::tick(time, dt);
}

// The swing is only a look: each displaying peer keeps its own.
void Astronaut::swingParts(double time, double dt, float flap)
{
    ClientOnlyGuard guard;
    if (guard.bSkip)
        return;
    // A flap of 0 gives 0.5 * 1.767 - 0.785, so in mid-swing the arms are bent by about 0.1
    // radians rather than straight.
    const float swing = (0.5f * flap + 0.5f) * SWING_RANGE - SWING_LOW;
    // Right after a hit the shake of 1 adds a tremor of up to 0.25 radians, which dies away within
    // half a second at SHAKE_DECAY.
    const float bend = swing + (shake / 4) * std::cos(64 * float(time));
    for (Renderable& arm : arms) {
        // An arm has no skin when the strip was not found; the cast then yields null and the bend
        // is skipped.
        if (auto* strip = dynamic_cast<BendSkin*>(arm.pSkin))
            strip->setBend(bend);
        arm.updateVisuals();
    }
    // The lower parts turn against each other by an eighth of the arms' bend, so they tremble with
    // a hit too.
    lowerParts[0].rotation.z = -bend / 8;
    lowerParts[1].rotation.z = bend / 8;
    for (Renderable& part : lowerParts)
        part.updateVisuals();
    shake = std::max(0.0f, shake - SHAKE_DECAY * float(dt));
}

void Astronaut::render()
{
    // Back to front: the body comes after the limbs and so covers the places where they join it.
    for (Renderable& arm : arms)
        arm.render();
    for (Renderable& part : lowerParts)
        part.render();
    body.render();
    EnemyDamageStage::render();
}

void Astronaut::local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled)
{
    EnemyDamageStage::local_onDamageTaken(bullet, x, y, z, bKilled);
    // The push points from the hit towards the centre and is 8 long whatever the damage. It comes
    // before the guard because tick uses the knockback to place the body on peers without a
    // display as well.
    knockback.jump((position - Vec3{x, y, z}).normalized() * HIT_PUSH, {});
    ClientOnlyGuard guard;
    if (guard.bSkip)
        return;
    shake = 1.0f;
    // A killing hit makes no pluck, as showDeath plays an explosion.
    if (!bKilled)
        playGroupAt(u"gromletPlucks", {x, y, z}, -0.25f, -0.1f);
}

void Astronaut::onDamageStageChanged()
{
    if (damageStage < 1 || !isFieldPresented())
        return;
    // The table starts at stage 1, so stage 2 takes entry 1, and the limit keeps any stage above 4
    // on the last entry.
    const StageBreak& piece = STAGE_BREAKS[std::min(damageStage, 4) - 1];
    if (effects::highDetail())
        effects::spawnEffect<DebrisBurst>(GameController::current()->upperEffects, piece.kind, piece.count,
                                          local2world(piece.x, piece.y, 0), piece.spray, true, 1.0, 0.0);
    if (piece.bGroup)
        playGroupAt(piece.sound, position, 0, 0);
    else
        playSoundAt(piece.sound, position, 0, 0);
}

void Astronaut::local_onDeath(OxaBase* killer)
{
    EnemyDamageStage::local_onDeath(killer);
    // Effects and their local random numbers belong behind this test. Drawing from the shared
    // generator in showDeath would put peers that display the field out of step with those that do
    // not.
    if (isFieldPresented())
        showDeath();
}

void Astronaut::showDeath()
{
    OxaBase* list = GameController::current()->upperEffects;
    effects::spawnEffect<FireballBurst>(list, effects::FrameList(u"debrisPanel"), 5, position,
                                        Spray{PI / 2, 3 * PI / 2, 100, 300, 0.35f, 0.75f}, 0, 1.5, 0.25);
    if (effects::highDetail()) {
        for (int i = 0; i < 5; ++i) {
            // Each feather goes 50 to 100 units in a direction of its own.
            const float distance = 50 + 50 * effects::randomUnit();
            effects::spawnEffect<FeatherSprite>(list, 3, position, 2 * PI * effects::randomUnit(), distance);
        }
    }
    playSoundAt(u"explosionMedium", position, 0, 0);
    shakeField(0.05f, 1.0);
}

// Every peer makes the same bolt in step: the direction comes from the
// shared generator.
void Astronaut::local_attack(Half x, Half y, Unsent z, int32_t)
{
    auto* bolt = new BulletBolt3Yellow;
    GameController::registerNew(bolt);
    // The angle is picked from the full circle, so the shot is not aimed. The bolt is fired before
    // it joins the enemy shots, and so enters that list with its start and direction already
    // given.
    bolt->rpc_local_fire(x, y, z, THEROLE->netRandom.getF(2 * std::numbers::pi_v<float>), BOLT_SPEED);
    bolt->rpc_local_netPostReplicate();
    bolt->rpc_local_netPostInitialState();
    GameController::current()->enemyShots->rpc_local_addChild(bolt);
    playSoundAt(u"zap8", {x, y, z}, 0, 0);
}
