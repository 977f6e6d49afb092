/*
 * Builds and runs the armoured plates from constant records that hold a variant's frames, health,
 * score, masks and circles. The constructor copies the record, then the construction call sets
 * link, scale, bend and health, and the variant's override adds the circles afterwards. From then
 * on tick takes place and angle from the navigator, while the damage stage picks the frame, shown
 * straight from the sheet or on a bent strip. Hits, deaths and escapes add sounds and effects, and
 * the apple core also fires bolts.
 */
#include "game/enemies/Barrier.h"

#include "engine/base/Angles.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"
#include "engine/object/ResourceManager.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/Navigator.h"
#include "game/core/Wave.h"
#include "game/effects/BendSkin.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/ShardBurst.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/GromletBody.h"
#include "game/weapons/BulletBolt.h"
#include "game/weapons/Presentation.h"

#include <numbers>

OXA_REGISTER_CLASS_ID(Barrier, 0xC3174787, EnemyDamageStage);
OXA_REGISTER_RPC(Barrier, local_construct, 0x6097992F);
OXA_REGISTER_RPC(Barrier, local_onDamageTaken, 0xF2C47659);
OXA_REGISTER_RPC(Barrier, local_onDeath, 0xF139DB4D);
OXA_REGISTER_RPC(Barrier, local_vanish, 0x4230B230);

namespace {

constexpr uint32_t WEAK = DAMAGE_CRAZY;
constexpr uint32_t RESISTS = DAMAGE_GLOP;
// The bent strip's origin: its centre.
constexpr int STRIP_CENTRE = 5;

using V = Barrier::Variant;
// Variants on the shared sheet start three frames apart, one frame for each damage stage: A2
// starts at 3 and uses 3, 4 and 5. A new variant needs a base that keeps its three frames clear of
// its neighbours'.
constexpr V A1{u"barrier", 0, 0.0f, 500, true, 10000, WEAK, RESISTS, 1.0f / 90, 3, {{{0, 2, 12}, {-22, 0, 12}, {22, 0, 12}}}};
constexpr V A2{u"barrier", 3, -0.1f, 1000, true, 12000, WEAK, RESISTS, 1.0f / 80, 3, {{{0, 2, 16}, {-22, 0, 12}, {22, 0, 12}}}};
constexpr V A3{u"barrier", 6, -0.2f, 2000, true, 15000, WEAK, RESISTS, 1.0f / 70, 3, {{{0, 2, 16}, {-22, 0, 12}, {22, 0, 12}}}};
constexpr V APPLE_CORE{u"barrierApplecore", 0, -0.4f, 3000, false, 25000, 0, 0, 0.5f, 3, {{{0, 0, 22}, {-22, 0, 12}, {22, 0, 12}}}};
constexpr V B1{u"barrier", 9, -0.1f, 1000, true, 10000, WEAK, RESISTS, 1.0f / 60, 3, {{{0, 0, 12}, {-22, 0, 12}, {22, 0, 12}}}};
constexpr V B2{u"barrier", 12, -0.2f, 2000, true, 12000, WEAK, RESISTS, 1.0f / 50, 3, {{{0, 0, 20}, {-22, 0, 16}, {22, 0, 16}}}};
// The two circles left out here are zero-filled, so circleCount has to be 1 to keep them from
// being created.
constexpr V C1{u"barrier", 15, 0.0f, 4000, false, 100000, WEAK, RESISTS, 1.0f, 1, {{{0, 0, 18}}}};

}  // namespace

// Without a variant the constants keep their defaults and createCircles must not be called, since
// it reads the record unchecked.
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
    // The cast gives null if the resource is not a Texture; updateDamageStageSkin then leaves the
    // skin as it is.
    sheet = dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, variant->sheet));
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

void Barrier::local_construct(OxaBase* newLink, Half healthFactor, Half newScale, Half newBend, Half newRotOffset)
{
    Enemy::local_construct();
    link.set(newLink);
    // Kept apart from the link itself, so that a null link later can be told from one that was
    // never given.
    bDieWithLink = newLink != nullptr;
    setScaleXY(newScale);
    // The bend decides whether the frame goes on a strip, and the strip takes it once, so it must
    // be set before the skin is first chosen.
    bend = newBend;
    rotOffset = newRotOffset;
    // The planet's share is added before the factor, and the result is cut to a whole number: an
    // A1 on planet 4 with factor 1.5 gets (500 + 400) * 1.5 = 1350.
    maxHealth = int32_t(float(healthBase + 100 * GameController::current()->planet) * healthFactor);
    rpc_local_setHealth(maxHealth, -1);
}

void Barrier::createCircles()
{
    // Counts by circleCount and not by the array's size, which is 3 for every variant.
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
        // The plate stands a quarter turn from the navigator's angle, less half its bend: angle 0,
        // no offset and a bend of 0.5 give about 1.57 - 0.25 = 1.32 radians.
        rotation = {0, 0, navigator->outputAngle + HALF_PI + rotOffset - bend / 2};
    }
    updateVisuals();
    {
        // The host alone decides this. Setting bDead here, without calling local_onDeath, starts
        // no shards or bang, and it is done before the base class ticks.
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
    // For a B1 at stage 2 this is 9 + 2 = 11. A negative sum would turn into a huge unsigned
    // number, so the one upper bound check below catches both ends.
    const auto frame = size_t(frameBase + damageStage);
    if (!sheet || frame >= sheet->skins.size())
        return;
    if (bend != 0) {
        showOnStrip(sheet->skins[frame]);
        return;
    }
    if (sheet->skins[frame] == pSkin)
        return;
    // This skin belongs to the sheet, so bOwnsSkin is not set on this path.
    pSkin = sheet->skins[frame];
    updateVisuals();
}

void Barrier::showOnStrip(const Skin* frame)
{
    // From the second call on, pSkin is already the strip, so a new damage stage just swaps the
    // picture on it and no second strip is allocated.
    if (auto* strip = dynamic_cast<BendSkin*>(pSkin)) {
        strip->setSourceSkin(frame);
        return;
    }
    auto* strip = new BendSkin;
    strip->setSourceSkin(frame);
    strip->numSegments = effects::highDetail() ? 8 : 4;
    strip->allocate();
    strip->setBend(bend);
    strip->setAnchor(STRIP_CENTRE);
    pSkin = strip;
    // Marks the strip as made for this barrier, unlike the shared skins of the sheet.
    bOwnsSkin = true;
    updateVisuals();
}

// The killing hit rings too.
void Barrier::local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled)
{
    EnemyDamageStage::local_onDamageTaken(bullet, x, y, z, bKilled);
    // The pitch range starts at the variant's own value: -0.4 to -0.3 for the apple core, 0 to 0.1
    // for an A1.
    playGroupAt(u"impactIrons", {x, y, z}, hitPitch, hitPitch + 0.1f);
}

void Barrier::local_onDeath(OxaBase* killer)
{
    EnemyDamageStage::local_onDeath(killer);
    if (isFieldPresented())
        showDeath();
}

void Barrier::showDeath()
{
    OxaBase* list = GameController::current()->upperEffects;
    // Ranges below that are multiplied by s grow with the plate: at scale 2 the shards' 50 to 300
    // becomes 100 to 600. Low detail drops the shards but keeps the explosion.
    const float s = scale.x;
    if (effects::highDetail())
        effects::spawnEffect<ShardBurst>(list, effects::findSkin(u"sparkB:1"), 5, position,
                                         Spray{0, effects::TWO_PI, 50 * s, 300 * s, 0.5f, 1.0f}, 4.0);
    effects::spawnEffect<ExplosionBurst>(list, 8, position, Cone{10 * s, 75 * s, 0, effects::TWO_PI}, 0.75f * s,
                                         1.5f * s, 0xFFFF8000, 1.5, 2.0);
    playSoundAt(u"explosionMedium", position, 0, 0);
}

void Barrier::local_vanish()
{
    GameController& game = *GameController::current();
    // Done before the presentation check, so that a peer that shows nothing still records the
    // spoiled sweep. There may be no current wave.
    if (Wave* wave = game.currentWave)
        wave->bCleanSweepSpoiled = true;
    if (!isFieldPresented())
        return;
    effects::spawnEffect<SmokeBurst>(game.upperEffects, 5, position,
                                     Cone{0.5f * boundsRadius, 1.5f * boundsRadius, 0, effects::TWO_PI},
                                     0.5f * game.zoom, game.zoom, 0xFFFFFFFF, 2.0, 4.0);
    playWeaponSound(u"vanish", 1.0f);
}

void Barrier::netSerializeContents(Packet& packet)
{
    EnemyDamageStage::netSerializeContents(packet);
    // One routine serves both directions, so the order of the fields is the format. The local copy
    // lets the reader go through link.set. The variant's constants are not sent here, because the
    // receiving class's constructor fills them in.
    OxaBase* linked = getLink();
    packet.doObject(linked);
    packet.doBool(bDieWithLink);
    packet.doFloat16(bend);
    packet.doFloat16(rotOffset);
    if (!packet.bWriting)
        link.set(linked);
}

// Defines what the header's macro of the same name declared. The qualified call to
// Barrier::local_construct is needed, as an unqualified one would call the override again without
// end. The circles follow in the override because the base call makes none.
#define KESTROV_BARRIER_VARIANT(Name, fixedId, constructId, constants)                                         \
    OXA_REGISTER_CLASS_ID(Name, fixedId, Barrier);                                                             \
    OXA_REGISTER_RPC(Name, local_construct, constructId);                                                      \
    Name::Name() : Barrier(&constants) {}                                                                      \
    void Name::local_construct(OxaBase* newLink, Half healthFactor, Half newScale, Half newBend,               \
                               Half newRotOffset)                                                              \
    {                                                                                                          \
        Barrier::local_construct(newLink, healthFactor, newScale, newBend, newRotOffset);                      \
        createCircles();                                                                                       \
    }

KESTROV_BARRIER_VARIANT(BarrierA1, 0xE6074DD9, 0x5DA6F701, A1)
KESTROV_BARRIER_VARIANT(BarrierA2, 0xE6074DDA, 0xE303AC42, A2)
KESTROV_BARRIER_VARIANT(BarrierA3, 0xE6074DDB, 0x68606183, A3)
KESTROV_BARRIER_VARIANT(BarrierB1, 0xE6074DFA, 0x8E9A5462, B1)
KESTROV_BARRIER_VARIANT(BarrierB2, 0xE6074DFB, 0x13F709A3, B2)
KESTROV_BARRIER_VARIANT(BarrierC1, 0xE6074E1B, 0xBF8DB1C3, C1)

OXA_REGISTER_CLASS_ID(BarrierAppleCore, 0xDDE18B02, Barrier);
OXA_REGISTER_RPC(BarrierAppleCore, local_construct, 0x75B2F2EA);
OXA_REGISTER_RPC(BarrierAppleCore, local_attack, 0x3412697D);

// Written out by hand because the macro's constructor has an empty body, with no room for the
// attack interval.
BarrierAppleCore::BarrierAppleCore() : Barrier(&APPLE_CORE)
{
    attackIntervalMin = 3.0;
    attackIntervalMax = 7.0;
}

void BarrierAppleCore::local_construct(OxaBase* newLink, Half healthFactor, Half newScale, Half newBend,
                                       Half newRotOffset)
{
    Barrier::local_construct(newLink, healthFactor, newScale, newBend, newRotOffset);
    createCircles();
}

// Every peer makes the same bolt in step.
void BarrierAppleCore::local_attack(Half x, Half y, Unsent z, int32_t)
{
    auto* bolt = new BulletBolt4Red;
    // The bolt is registered before any call is made on it and joins enemyShots last, so it enters
    // the list already fired and initialised.
    GameController::registerNew(bolt);
    bolt->rpc_local_fire(x, y, z, std::numbers::pi_v<float>, BOLT_SPEED);
    bolt->rpc_local_netPostReplicate();
    bolt->rpc_local_netPostInitialState();
    GameController::current()->enemyShots->rpc_local_addChild(bolt);
    playSoundAt(u"zap4", {x, y, z}, 0, 0);
}
