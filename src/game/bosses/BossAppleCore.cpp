/*
 * Runs a boss that follows its navigator, loops through the frames of a sheet and fires bolts
 * aimed at a player. The constructor sets damage limits, attack timing and what the boss carries;
 * local_construct then adds health, scale and the hit circle. Attacks and death reach every peer
 * as calls. In them the sound and the blast belong to the peer that shows them, while bolts and
 * satellites are made only where the server guard lets the code pass.
 */
#include "game/bosses/BossAppleCore.h"

#include "engine/base/EngineCore.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/PeerValues.h"
#include "engine/object/ResourceManager.h"
#include "game/bosses/BossBlast.h"
#include "game/core/GameController.h"
#include "game/core/GameResources.h"
#include "game/core/MyRootObject.h"
#include "game/core/Navigator.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/FireballBurst.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/GromletBody.h"
#include "game/weapons/BulletBolt.h"
#include "game/weapons/Satellite.h"
#include "game/weapons/SheetFrames.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(BossAppleCore, 0x0A8269F2, Enemy);
OXA_REGISTER_NAMED_RPC(BossAppleCore, local_construct);
OXA_REGISTER_NAMED_RPC(BossAppleCore, local_onDeath);
OXA_REGISTER_NAMED_RPC(BossAppleCore, local_attack);

using effects::HALF_PI;
using effects::TWO_PI;

namespace {

constexpr uint32_t WEAK_KINDS = 64;
constexpr double FIRST_ATTACK = 20.0;
constexpr double ATTACK_INTERVAL = 3.0;
constexpr int32_t BOLTS_PER_BURST = 3;
constexpr double BOLT_PAUSE = 0.25;
constexpr float HIT_RADIUS = 20.0f;
// The animation runs through every frame once a second.
constexpr float FRAME_RATE = 1.0f;
// The fireballs' scheme of the core's colours.
constexpr int CORE_FIREBALLS = 1;

}  // namespace

BossAppleCore::BossAppleCore()
{
    frames = dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, u"appleCore"));
    pSkin = findSkin(u"appleCore", 0);
    maxDamagePerHit = MAX_DAMAGE_PER_HIT;
    points = POINTS;
    weakMask = WEAK_KINDS;
    firstAttackDelay = FIRST_ATTACK;
    attackIntervalMin = ATTACK_INTERVAL;
    attackIntervalMax = ATTACK_INTERVAL;
    attacksPerBurst = BOLTS_PER_BURST;
    burstInterval = BOLT_PAUSE;
    carryChance[CARRY_ATOM] = 1.0f;
    carryCount[CARRY_ATOM] = 1;
}

void BossAppleCore::local_construct()
{
    Enemy::local_construct();
    rpc_local_setHealth(HEALTH, -1);
    setScaleXY(GameController::current()->zoom);
    addBodyCircle(*this, 0, 0, HIT_RADIUS);
}

// The core keeps its own angle; only the host leaves the frames alone, so
// each peer's frame is its own.
void BossAppleCore::tick(double time, double dt)
{
    if (navigator) {
        navigator->tick(time, dt);
        position = navigator->position;
        updateVisuals();
    }
    ClientOnlyGuard guard;
    if (!guard.bSkip) {
        framePhase = std::fmod(framePhase + FRAME_RATE * float(dt), 1.0f);
        // fmod keeps the sign of its first operand, so a negative step can leave the phase below
        // zero; a phase of -0.2 becomes 0.8 here.
        if (framePhase < 0)
            framePhase += 1.0f;
        const int count = sheetFrameCount(frames);
        // The cast drops the fraction: with 8 frames, phase 0.5 shows frame 4 and phase 0.99 shows
        // frame 7.
        showSheetFrame(*this, frames, int(float(count) * framePhase));
    }
    // The base tick comes last, so it works with the position and frame set for this tick.
    Enemy::tick(time, dt);
}

void BossAppleCore::listPeerValues(PeerValues& values) const
{
    Enemy::listPeerValues(values);
    values.own(pSkin);
}

void BossAppleCore::local_attack(Half x, Half y, Unsent z, int32_t)
{
    // Bolt and sound both start from the position carried by the call, not from wherever this peer
    // has the core by now.
    const Vec3 at{x, y, float(z)};
    fireBolt(at);
    playSoundAt(u"zap3", at, 0, 0);
}

// The host picks the player; one without a ship is not aimed at, and the
// clients receive the bolt as the host made it.
void BossAppleCore::fireBolt(const Vec3& at)
{
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    const PlayerInfo* player = static_cast<MyRootObject*>(THEROLE->root)->findRandomPlayerInfo_local();
    // No player found and a player without a ship both end as a null ship, so one test covers the
    // two.
    const PlayerObject* ship = player ? player->getShip() : nullptr;
    if (!ship)
        return;
    GameController& game = *GameController::current();
    // Only the direction matters for the angle below: a ship straight along +x gives 0, one
    // straight along +y gives pi / 2.
    const Vec3 d = (ship->position - at).normalized();
    // The speed follows the zoom, as the core's own scale does: at zoom 0.5 the bolt flies at 256
    // instead of 512.
    auto* bolt = formation::create<BulletBolt2>([&](BulletBolt2& shot) {
        shot.rpc_local_fire(at.x, at.y, at.z, std::atan2(d.y, d.x), BOLT_SPEED * game.zoom);
    });
    game.enemyShots->rpc_local_addChild(bolt);
}

void BossAppleCore::local_onDeath(OxaBase* killer)
{
    Enemy::local_onDeath(killer);
    // This empties the whole list of enemy shots, not just the bolts that this core fired.
    GameController::current()->enemyShots->rpc_local_deleteAllChildren();
    releaseSatellites();
    // The satellites are part of the game and do not depend on this test; the blast is for display
    // alone.
    if (isFieldPresented())
        showDeath();
}

// Only while a barrier of its rings still stands beside the dead core.
void BossAppleCore::releaseSatellites()
{
    ServerOnlyGuard guard;
    EnemyGroup* rings = getGroup();
    // The dead core still counts as one child of its group, so a second child is needed to show
    // that a barrier is left; a list of one returns here.
    if (guard.bSkip || !rings || !rings->firstChild || !rings->firstChild->next)
        return;
    for (int i = 0; i < SATELLITES; ++i)
        Satellite::releaseAt(position);
}

void BossAppleCore::showDeath()
{
    GameController& game = *GameController::current();
    // The fireballs' numbers and the blast share this scale: at 0.5 the spray's 200 to 600 becomes
    // 100 to 300. The blast is shown at any detail level, the fireballs just at high detail.
    const float s = scale.x;
    const Vec3 at = position;
    if (effects::highDetail())
        effects::spawnEffect<FireballBurst>(game.upperEffects, effects::FrameList(), 10, at,
                                            Spray{HALF_PI, TWO_PI, 200 * s, 600 * s, 0.4f * s, 0.8f * s},
                                            CORE_FIREBALLS, 0.5, 0.25);
    showCoreBlast(at, s);
}
