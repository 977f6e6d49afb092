#include "game/enemies/Droid.h"

#include "engine/media/Skin.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/ResourceManager.h"
#include "game/core/Navigator.h"
#include "game/enemies/EngineFraction.h"
#include "game/enemies/GromletBody.h"

#include <algorithm>
#include <cmath>
#include <numbers>

OXA_REGISTER_CLASS_ID(Droid, 0x050EEB92, EnemyDamageStage);
OXA_REGISTER_RPC(Droid, local_construct, 0x80407DFA);
OXA_REGISTER_RPC(Droid, local_onDamageTaken, 0xD298C8A4);
OXA_REGISTER_RPC(Droid, local_onDeath, 0x833D1158);
OXA_REGISTER_CLASS_ID(DroidA, 0xA6EC5E13, Droid);
OXA_REGISTER_CLASS_ID(DroidB, 0xA6EC5E14, Droid);
OXA_REGISTER_RPC(DroidB, local_attack, 0xD53DE74F);
OXA_REGISTER_CLASS_ID(DroidBPassive, 0x9AC61769, DroidB);

namespace {

constexpr float TWO_PI = 2 * std::numbers::pi_v<float>;
constexpr float HALF_PI = std::numbers::pi_v<float> / 2;
constexpr float RADIUS = 25.0f;
// Engine cycles a second.
constexpr float ENGINE_RATE = 2.0f;

Skin* findSkin(const char16_t* name)
{
    return static_cast<Skin*>(OXA_OBJECTS->resourceManager->find(false, name));
}

}  // namespace

Droid::Droid()
{
    numDamageStages = 2;
    engineSheet = dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(false, u"droidEngine"));
    enginePhase = engineFraction();
    bobPhase = engineFraction();
    bMayCarryKey = true;
    keyGlowSize = 250;
    points = 9000;
    weakMask = DAMAGE_RAPID;
    carryChance[CARRY_ATOM] = 0.2f;
    carryCount[CARRY_ATOM] = 1;
    carryChance[CARRY_GIFT] = 0.2f;
    carryCount[CARRY_GIFT] = 1;
}

void Droid::setHeads(const char16_t* stage0, const char16_t* stage1)
{
    headSkins = {findSkin(stage0), findSkin(stage1)};
}

float Droid::bobOffset(float phase)
{
    return BOB * std::cos(TWO_PI * phase) - BOB;
}

void Droid::local_construct()
{
    Enemy::local_construct();
    maxHealth = baseHealth;
    rpc_local_setHealth(maxHealth, -1);
    bobPhase = THEROLE->netRandom.getF(1.0f);
    addBodyCircle(*this, 0, 0, RADIUS);
}

void Droid::tick(double time, double dt)
{
    if (navigator) {
        navigator->tick(time, dt);
        bobPhase = std::fmod(bobPhase + float(dt), 1.0f);
        const float h = navigator->outputAngle;
        const float b = bobOffset(bobPhase);
        position = navigator->position + Vec3{std::cos(h + HALF_PI), std::sin(h + HALF_PI), 0} * b;
        rotation = {0, 0, h};
        updateVisuals();
        if (THEROLE->isClient())
            animateEngine(dt);
    }
    EnemyDamageStage::tick(time, dt);
}

// The flame stays at the navigator's point: it does not bob.
void Droid::animateEngine(double dt)
{
    enginePhase = std::fmod(enginePhase + ENGINE_RATE * float(dt), 1.0f);
    if (enginePhase < 0)
        enginePhase += 1.0f;
    if (engineSheet && !engineSheet->skins.empty()) {
        const int n = int(engineSheet->skins.size());
        engine.pSkin = engineSheet->skins[size_t(std::min(int(enginePhase * float(n)), n - 1))];
    }
    engine.position = navigator->position;
    engine.rotation = {0, 0, navigator->outputAngle};
    engine.updateVisuals();
}

void Droid::render()
{
    EnemyDamageStage::render();
    engine.render();
}

void Droid::updateDamageStageSkin()
{
    Skin* head = headSkins[size_t(std::clamp(damageStage, 0, 1))];
    if (head == pSkin)
        return;
    pSkin = head;
    updateVisuals();
}

DroidA::DroidA()
{
    setHeads(u"droidHead:0", u"droidHead:1");
    baseHealth = 2000;
}

// Its bolts come with the energy weapons; until then the attack timer runs
// and the attack call carries nothing further.
DroidB::DroidB()
{
    firstAttackDelay = 3.0;
    attackIntervalMin = 1.5;
    attackIntervalMax = 1.5;
    burstInterval = 0.25;
    attacksPerBurst = 1;
    baseHealth = 3000;
    setHeads(u"droidHead:2", u"droidHead:3");
}
