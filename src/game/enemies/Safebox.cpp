/*
 * Builds a spinning armoured enemy and plays out its damage and death. local_construct, a call
 * made for every peer, sets health, spin and hit circle; local_onDamageTaken and local_onDeath
 * each let the base class act first and then add their own effects. The pick-ups are released only
 * where ServerOnlyGuard lets the code through, while the sparks, debris and shaking need a
 * presented field. The spin also travels in the replicated state, where a value out of range fails
 * the packet.
 */
#include "game/enemies/Safebox.h"

#include "engine/base/Angles.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/ResourceManager.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/Navigator.h"
#include "game/effects/DebrisBurst.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/FireballBurst.h"
#include "game/effects/ShardBurst.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/GromletBody.h"
#include "game/weapons/Satellite.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(Safebox, 0xDED4ECE8, EnemyDamageStage);
OXA_REGISTER_RPC(Safebox, local_construct, 0x55882BD0);
OXA_REGISTER_RPC(Safebox, local_onDamageTaken, 0x3D0F717A);
OXA_REGISTER_RPC(Safebox, local_onDeath, 0xD1F351AE);

namespace {

constexpr float RADIUS = 40.0f;
// A rate sent as a 16-bit float may round past its bound.
constexpr float FLOAT16_SLACK = 0.01f;

}  // namespace

Safebox::Safebox() : SpinningDamageStage(u"safebox")
{
    points = 10000;
    weakMask = DAMAGE_RAPID;
    resistMask = DAMAGE_GLOP;
}

void Safebox::local_construct()
{
    Enemy::local_construct();
    // Planet 0 gives 5000 health and planet 5 gives 7500.
    maxHealth = 500 * (GameController::current()->planet + 10);
    rpc_local_setHealth(maxHealth, -1);
    // Both draws come from the shared generator, so their number and order must be the same on
    // every peer. A second draw of 0.75 PI gives PI / 4, about 0.79 radians per second, turned
    // either way by the sign.
    const float sign = THEROLE->netRandom.getI(2) == 0 ? -1.0f : 1.0f;
    spin = sign * (THEROLE->netRandom.getF(PI) - PI / 2);
    addBodyCircle(*this, 0, 0, RADIUS);
}

void Safebox::local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled)
{
    SpinningDamageStage::local_onDamageTaken(bullet, x, y, z, bKilled);
    if (!bKilled)
        playGroupAt(u"ricochets", {x, y, float(z)}, -0.25f, 0.25f);
}

void Safebox::onDamageStageChanged()
{
    if (!isFieldPresented())
        return;
    OxaBase* list = GameController::current()->upperEffects;
    if (effects::highDetail())
        effects::spawnEffect<ShardBurst>(list, effects::findSkin(u"sparkB:0"), 10, position,
                                         Spray{0, 2 * PI, 200, 400, 0.5f, 1.0f}, 3.0);
    effects::spawnEffect<DebrisBurst>(list, 7, 6, position, Spray{PI / 2, 3 * PI / 2, 100, 300, 0.75f, 1.0f}, true,
                                      1.0, 0.0);
    playSoundAt(u"impactMetal1", position, -0.25f, -0.25f);
    shakeField(0.025f, 0.5);
}

void Safebox::local_onDeath(OxaBase* killer)
{
    SpinningDamageStage::local_onDeath(killer);
    {
        // The inner block ends the guard before the explosion, which depends on presentation and
        // not on being the host.
        ServerOnlyGuard guard;
        if (!guard.bSkip)
            server_releaseSatellites();
    }
    if (isFieldPresented())
        showExplosion();
}

void Safebox::showExplosion()
{
    GameController& game = *GameController::current();
    if (effects::highDetail())
        effects::spawnEffect<ShardBurst>(game.upperEffects, effects::findSkin(u"sparkB:0"), 20, position,
                                         Spray{0, 2 * PI, 400, 800, 0.5f, 1.0f}, 2.0);
    effects::spawnEffect<FireballBurst>(game.middleEffects, effects::FrameList(u"debrisPanel"), 5, position,
                                        Spray{PI / 2, 3 * PI / 2, 200, 400, 0.5f, 1.0f}, 0, 1.0, 0.125);
    playSoundAt(u"explosionMetalLarge", position, -0.1f, 0.1f);
    shakeField(0.1f, 2.0);
}

// One pick-up for every player, each drifting its own way.
void Safebox::server_releaseSatellites()
{
    for (int i = 0; i < static_cast<MyRootObject*>(THEROLE->root)->countPlayers(); ++i)
        Satellite::releaseAt(position);
}

void Safebox::netSerializeContents(Packet& packet)
{
    SpinningDamageStage::netSerializeContents(packet);
    packet.doFloat16(spin);
    // The negated comparison also catches NaN, for which every comparison is false. The bound is
    // about 1.571, and the slack lets rounded values up to about 1.581 through.
    if (!packet.bWriting && !(std::fabs(spin) <= PI / 2 + FLOAT16_SLACK))
        packet.fail();
}
