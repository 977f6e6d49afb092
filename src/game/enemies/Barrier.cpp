#include "game/enemies/Barrier.h"

#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"
#include "engine/object/ResourceManager.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/Navigator.h"
#include "game/core/Wave.h"
#include "game/enemies/GromletBody.h"

#include <numbers>

OXA_REGISTER_CLASS_ID(Barrier, 0xC3174787, EnemyDamageStage);
OXA_REGISTER_RPC(Barrier, local_onDamageTaken, 0xF2C47659);
OXA_REGISTER_RPC(Barrier, local_onDeath, 0xF139DB4D);
OXA_REGISTER_RPC(Barrier, local_vanish, 0x4230B230);

namespace {

constexpr float HALF_PI = std::numbers::pi_v<float> / 2;
constexpr uint32_t WEAK = DAMAGE_CRAZY;
constexpr uint32_t RESISTS = DAMAGE_GLOP;

using V = Barrier::Variant;
constexpr V A1{u"barrier", 0, 0.0f, 500, true, 10000, WEAK, RESISTS, 1.0f / 90, 3, {{{0, 2, 12}, {-22, 0, 12}, {22, 0, 12}}}};
constexpr V A2{u"barrier", 3, -0.1f, 1000, true, 12000, WEAK, RESISTS, 1.0f / 80, 3, {{{0, 2, 16}, {-22, 0, 12}, {22, 0, 12}}}};
constexpr V A3{u"barrier", 6, -0.2f, 2000, true, 15000, WEAK, RESISTS, 1.0f / 70, 3, {{{0, 2, 16}, {-22, 0, 12}, {22, 0, 12}}}};
constexpr V APPLE_CORE{u"barrierApplecore", 0, -0.4f, 3000, false, 25000, 0, 0, 0.5f, 3, {{{0, 0, 22}, {-22, 0, 12}, {22, 0, 12}}}};
constexpr V B1{u"barrier", 9, -0.1f, 1000, true, 10000, WEAK, RESISTS, 1.0f / 60, 3, {{{0, 0, 12}, {-22, 0, 12}, {22, 0, 12}}}};
constexpr V B2{u"barrier", 12, -0.2f, 2000, true, 12000, WEAK, RESISTS, 1.0f / 50, 3, {{{0, 0, 20}, {-22, 0, 16}, {22, 0, 16}}}};
constexpr V C1{u"barrier", 15, 0.0f, 4000, false, 100000, WEAK, RESISTS, 1.0f, 1, {{{0, 0, 18}}}};

}  // namespace

Barrier::Barrier(const Variant* newVariant) : variant(newVariant)
{
    numDamageStages = 3;
    maxDamagePerHit = 500;
    bCountsForStats = false;
    keyGlowSize = 150;
    if (variant)
        applyVariant();
}

void Barrier::applyVariant()
{
    sheet = dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(false, variant->sheet));
    frameBase = variant->frameBase;
    hitPitch = variant->hitPitch;
    healthBase = variant->healthBase;
    bMayCarryKey = variant->bKeyGlow;
    points = variant->points;
    weakMask = variant->weakMask;
    resistMask = variant->resistMask;
    carryChance[CARRY_ATOM] = variant->atomChance;
    carryCount[CARRY_ATOM] = 1;
}

void Barrier::local_construct(OxaBase* newLink, float healthFactor, float newScale, float newBend, float newRotOffset)
{
    Enemy::local_construct();
    link.set(newLink);
    bDieWithLink = newLink != nullptr;
    setScaleXY(newScale);
    bend = newBend;
    rotOffset = newRotOffset;
    maxHealth = int32_t(float(healthBase + 100 * GameController::current()->planet) * healthFactor);
    rpc_local_setHealth(maxHealth, -1);
}

void Barrier::createCircles()
{
    for (int i = 0; i < variant->circleCount; ++i) {
        const Circle& c = variant->circles[size_t(i)];
        addBodyCircle(*this, c.x, c.y, c.radius);
    }
}

void Barrier::tick(double time, double dt)
{
    if (navigator) {
        navigator->tick(time, dt);
        position = navigator->position;
        rotation = {0, 0, navigator->outputAngle + HALF_PI + rotOffset - bend / 2};
    }
    updateVisuals();
    {
        ServerOnlyGuard guard;
        // A barrier that belongs to something goes with it, unbroken and
        // worth nothing.
        if (!guard.bSkip && bDieWithLink && !getLink())
            bDead = true;
    }
    EnemyDamageStage::tick(time, dt);
}

void Barrier::updateDamageStageSkin()
{
    const auto frame = size_t(frameBase + damageStage);
    if (!sheet || frame >= sheet->skins.size() || sheet->skins[frame] == pSkin)
        return;
    pSkin = sheet->skins[frame];
    updateVisuals();
}

void Barrier::local_vanish()
{
    if (Wave* wave = GameController::current()->currentWave)
        wave->bCleanSweepSpoiled = true;
}

void Barrier::netSerializeContents(Packet& packet)
{
    EnemyDamageStage::netSerializeContents(packet);
    OxaBase* linked = getLink();
    packet.doObject(linked);
    packet.doBool(bDieWithLink);
    packet.doFloat16(bend);
    packet.doFloat16(rotOffset);
    if (!packet.bWriting)
        link.set(linked);
}

#define KESTROV_BARRIER_VARIANT(Name, fixedId, constructId, constants)                                         \
    OXA_REGISTER_CLASS_ID(Name, fixedId, Barrier);                                                             \
    OXA_REGISTER_RPC(Name, local_construct, constructId);                                                      \
    Name::Name() : Barrier(&constants) {}                                                                      \
    void Name::local_construct(OxaBase* newLink, float healthFactor, float newScale, float newBend,            \
                               float newRotOffset)                                                             \
    {                                                                                                          \
        Barrier::local_construct(newLink, healthFactor, newScale, newBend, newRotOffset);                      \
        createCircles();                                                                                       \
    }

KESTROV_BARRIER_VARIANT(BarrierA1, 0xE6074DD9, 0x5DA6F701, A1)
KESTROV_BARRIER_VARIANT(BarrierA2, 0xE6074DDA, 0xE303AC42, A2)
KESTROV_BARRIER_VARIANT(BarrierA3, 0xE6074DDB, 0x68606183, A3)
KESTROV_BARRIER_VARIANT(BarrierAppleCore, 0xDDE18B02, 0x75B2F2EA, APPLE_CORE)
KESTROV_BARRIER_VARIANT(BarrierB1, 0xE6074DFA, 0x8E9A5462, B1)
KESTROV_BARRIER_VARIANT(BarrierB2, 0xE6074DFB, 0x13F709A3, B2)
KESTROV_BARRIER_VARIANT(BarrierC1, 0xE6074E1B, 0xBF8DB1C3, C1)
