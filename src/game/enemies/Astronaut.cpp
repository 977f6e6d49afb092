#include "game/enemies/Astronaut.h"

#include "engine/media/Skin.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/ResourceManager.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/enemies/EngineFraction.h"

#include <algorithm>
#include <cmath>

OXA_REGISTER_CLASS_ID(Astronaut, 0xA8918F41, EnemyDamageStage);
OXA_REGISTER_RPC(Astronaut, local_construct, 0x0C601A69);
OXA_REGISTER_RPC(Astronaut, local_onDamageTaken, 0x64FF0493);
OXA_REGISTER_RPC(Astronaut, local_onDeath, 0x389CC607);

namespace {

constexpr float BOB = 4.0f;
constexpr float HIT_PUSH = 8.0f;
// The swing runs from -pi/4 to 5 pi/16 and back once a second.
constexpr float SWING_RANGE = 1.7671459f;
constexpr float SWING_LOW = 0.7853982f;
constexpr float SHAKE_DECAY = 2.0f;

Skin* frame(int n)
{
    const char16_t* names[] = {u"astronaut:0", u"astronaut:1", u"astronaut:2", u"astronaut:3",
                               u"astronaut:4", u"astronaut:5", u"astronaut:6"};
    return static_cast<Skin*>(OXA_OBJECTS->resourceManager->find(false, names[n]));
}

void showSkin(Renderable& part, Skin* skin)
{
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
    animPhase = engineFraction();
}

void Astronaut::local_construct()
{
    Enemy::local_construct();
    maxHealth = (GameController::current()->planet + 8) * 250;
    rpc_local_setHealth(maxHealth, -1);
    animPhase = THEROLE->netRandom.getF(1.0f);
    const struct {
        float y;
        float radius;
    } circleTable[] = {{-10, 25}, {28, 16}};
    for (const auto& c : circleTable)
        addBodyCircle(*this, 0, c.y, c.radius);
}

void Astronaut::updateDamageStageSkin()
{
    const int32_t s = damageStage;
    showSkin(body, frame(s > 3 ? 2 : s > 0 ? 1 : 0));
    showSkin(lowerParts[0], frame(s > 1 ? 5 : 3));
    showSkin(lowerParts[1], frame(s > 2 ? 6 : 4));
}

void Astronaut::updateVisuals()
{
    EnemyDamageStage::updateVisuals();
    body.setPostMatrix(&xform);
    for (Renderable& part : lowerParts)
        part.setPostMatrix(&xform);
}

void Astronaut::tick(double time, double dt)
{
    if (navigator)
        navigator->tick(time, dt);
    advanceFlap(animPhase, 1.0f, dt);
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
    const float swing = (0.5f * flap + 0.5f) * SWING_RANGE - SWING_LOW;
    const float bend = swing + (shake / 4) * std::cos(64 * float(time));
    lowerParts[0].rotation.z = -bend / 8;
    lowerParts[1].rotation.z = bend / 8;
    for (Renderable& part : lowerParts)
        part.updateVisuals();
    shake = std::max(0.0f, shake - SHAKE_DECAY * float(dt));
}

void Astronaut::render()
{
    for (Renderable& part : lowerParts)
        part.render();
    body.render();
    EnemyDamageStage::render();
}

void Astronaut::local_onDamageTaken(OxaBase* bullet, float x, float y, FlatZ z, bool bKilled)
{
    EnemyDamageStage::local_onDamageTaken(bullet, x, y, z, bKilled);
    knockback.jump((position - Vec3{x, y, z}).normalized() * HIT_PUSH, {});
    ClientOnlyGuard guard;
    if (!guard.bSkip)
        shake = 1.0f;
}
