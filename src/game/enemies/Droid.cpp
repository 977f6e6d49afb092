/*
 * Moves, draws and breaks the droids, and fires the bolts of the armed kind. The navigator
 * supplies the path point and heading; each tick shifts the body sideways from that point by the
 * bob, while the flame stays on the point. Damage passes through the base class, which works out
 * the stage and calls back here to swap the head and throw debris. The variants only set health,
 * heads and attack times in their constructors, and DroidB adds the shot, which the host creates.
 */
#include "game/enemies/Droid.h"

#include "engine/base/Angles.h"
#include "engine/media/Skin.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/ResourceManager.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/Navigator.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/effects/DebrisBurst.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/GromletBody.h"
#include "game/enemies/Visibility.h"
#include "game/weapons/BulletBolt.h"
#include "game/effects/SoundAt.h"

#include <algorithm>
#include <cmath>

OXA_REGISTER_CLASS_ID(Droid, 0x050EEB92, EnemyDamageStage);
OXA_REGISTER_RPC(Droid, local_construct, 0x80407DFA);
OXA_REGISTER_RPC(Droid, local_onDamageTaken, 0xD298C8A4);
OXA_REGISTER_RPC(Droid, local_onDeath, 0x833D1158);
OXA_REGISTER_CLASS_ID(DroidA, 0xA6EC5E13, Droid);
OXA_REGISTER_CLASS_ID(DroidB, 0xA6EC5E14, Droid);
OXA_REGISTER_RPC(DroidB, local_attack, 0xD53DE74F);
OXA_REGISTER_CLASS_ID(DroidBPassive, 0x9AC61769, DroidB);

namespace {

constexpr float RADIUS = 25.0f;
// Engine cycles a second.
constexpr float ENGINE_RATE = 2.0f;

Skin* findSkin(const char16_t* name)
{
    return static_cast<Skin*>(OXA_OBJECTS->resourceManager->find(true, name));
}

}  // namespace

Droid::Droid()
{
    // Two stages match the two entries of headSkins. A DroidA with 2000 health has shares of 1000,
    // so it shows the second head from 1000 health down.
    numDamageStages = 2;
    engineSheet = dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, u"droidEngine"));
    enginePhase = effects::randomUnit();
    bobPhase = effects::randomUnit();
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
    // Phase 0 gives 0, phase 0.25 gives -3 and phase 0.5 gives -6.
    return BOB * std::cos(TWO_PI * phase) - BOB;
}

void Droid::local_construct()
{
    // The base makes the navigator that tick and the flame rely on.
    Enemy::local_construct();
    maxHealth = baseHealth;
    // A share of -1 adds the full health to the wave's total.
    rpc_local_setHealth(maxHealth, -1);
    // Replaces the constructor's own random phase with one from the network generator, so that the
    // peers bob alike.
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
        // The offset runs at a right angle to the heading: with h = 0 and b = -6 the body stands 6
        // units below the navigator's point in y.
        position = navigator->position + Vec3{std::cos(h + HALF_PI), std::sin(h + HALF_PI), 0} * b;
        rotation = {0, 0, h};
        updateVisuals();
        if (THEROLE->isClient())
            animateEngine(dt);
    }
    // The base tick comes after the move, so that it works with this tick's position.
    EnemyDamageStage::tick(time, dt);
}

// Every peer bobs the body from the phase drawn at the construction; a
// peer that joins later bobs from a phase of its own, so it is excused from
// the body's place.
void Droid::listPeerValues(PeerValues& values) const
{
    EnemyDamageStage::listPeerValues(values);
    compareBodySinceStart(values);
}

// The flame stays at the navigator's point: it does not bob.
void Droid::animateEngine(double dt)
{
    enginePhase = std::fmod(enginePhase + ENGINE_RATE * float(dt), 1.0f);
    if (enginePhase < 0)
        enginePhase += 1.0f;
    if (engineSheet && !engineSheet->skins.empty()) {
        const int n = int(engineSheet->skins.size());
        // With 4 frames a phase of 0.6 gives 2.4, so frame 2. The min keeps a rounded-up product
        // inside the sheet.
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
    // The clamp keeps the index inside the two heads whatever the stage.
    Skin* head = headSkins[size_t(std::clamp(damageStage, 0, 1))];
    if (head == pSkin)
        return;
    pSkin = head;
    updateVisuals();
}

void Droid::local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled)
{
    EnemyDamageStage::local_onDamageTaken(bullet, x, y, z, bKilled);
    if (!bKilled)
        playGroupAt(u"ricochets", {x, y, float(z)}, -0.25f, 0.25f);
}

void Droid::onDamageStageChanged()
{
    // Peers that do not present the field skip the debris and the sound; the stage itself is
    // already set.
    if (!isFieldPresented())
        return;
    showDebris();
    playGroupAt(u"impactMetal2s", position, -0.1f, 0.1f);
}

void Droid::showDebris()
{
    effects::spawnEffect<DebrisBurst>(GameController::current()->upperEffects, 7, 6, position,
                                      Spray{HALF_PI, PI, 100, 300, 1.0f, 1.0f}, true, 1.0, 0.0);
}

void Droid::local_onDeath(OxaBase* killer)
{
    EnemyDamageStage::local_onDeath(killer);
    if (isFieldPresented())
        showDeath();
}

void Droid::showDeath()
{
    if (effects::highDetail())
        showDebris();
    // A droid without a navigator bursts as if its heading were 0.
    const float heading = navigator ? navigator->outputAngle : 0.0f;
    effects::spawnEffect<VentBurst>(GameController::current()->upperEffects, 20, position,
                                    Cone{10, 60, heading - HALF_PI, 2 * PI}, 0xFF40FF00, 1.0);
    playGroupAt(u"explosionMetals", position, -0.25f, 0.0f);
}

DroidA::DroidA()
{
    setHeads(u"droidHead:0", u"droidHead:1");
    baseHealth = 2000;
}

DroidB::DroidB()
{
    // The first attack comes 3 s after the first scheduling tick. Equal bounds leave nothing to
    // chance, so the later ones follow at 1.5 s, one shot each.
    firstAttackDelay = 3.0;
    attackIntervalMin = 1.5;
    attackIntervalMax = 1.5;
    burstInterval = 0.25;
    attacksPerBurst = 1;
    baseHealth = 3000;
    setHeads(u"droidHead:2", u"droidHead:3");
}

// Runs on every peer: the host makes the bolt, and the peers that present the field play the sound
// if the droid is visible.
void DroidB::local_attack(Half x, Half y, Unsent z, int32_t)
{
    const Vec3 from{x, y, float(z)};
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip)
            server_fireBolt(from);
    }
    if (isFieldPresented() && isVisibleNow(*this))
        playSoundAt(u"zap3", from, 0, 0);
}

// Aimed at the ship of a player picked on the host; the clients receive the
// bolt as the host made it.
void DroidB::server_fireBolt(const Vec3& from)
{
    const PlayerInfo* player = static_cast<MyRootObject*>(THEROLE->root)->findRandomPlayerInfo_local();
    const PlayerObject* ship = player ? player->getShip() : nullptr;
    // With no player, or a player without a ship, no bolt is made.
    if (!ship)
        return;
    const Vec3 d = (ship->position - from).normalized();
    auto* bolt = new BulletBolt3;
    GameController::registerNew(bolt);
    // Only the x and y parts set the angle: a ship 100 further in both gets a bolt at a quarter of
    // PI. The speed does not depend on the distance.
    bolt->rpc_local_fire(from.x, from.y, from.z, std::atan2(d.y, d.x), BOLT_SPEED);
    bolt->rpc_local_netPostReplicate();
    bolt->rpc_local_netPostInitialState();
    // The bolt joins the enemy shots last, when its course is already set.
    GameController::current()->enemyShots->rpc_local_addChild(bolt);
}
