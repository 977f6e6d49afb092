/*
 * Runs a shell that cracks, spins under off-centre hits and gives up its contents when it breaks.
 * Construction sets health, size, coin and starting angle; a held enemy arrives by a separate
 * call. Each hit first goes through the base for the damage stage, then the host adds to the spin
 * and sends angle and spin together. On death the host hatches the held enemy and releases the
 * coin, and the presenting peers may show the break. The reference to the held enemy marks
 * ownership: whatever it still points to dies with the shell.
 */
#include "game/enemies/Eggshell.h"

#include "engine/base/Angles.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "engine/object/ResourceManager.h"
#include "game/core/GameController.h"
#include "game/core/NavTargets.h"
#include "game/core/Navigator.h"
#include "game/effects/DebrisBurst.h"
#include "game/effects/EffectSupport.h"
#include "game/enemies/CollectibleFloatingCoin.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/GromletBody.h"

#include <algorithm>
#include <cmath>
#include <numbers>

OXA_REGISTER_CLASS_ID(Eggshell, 0x9F0BF06B, EnemyDamageStage);
OXA_REGISTER_RPC(Eggshell, local_construct, 0x13D4CB93);
OXA_REGISTER_RPC(Eggshell, local_onDamageTaken, 0x8C5C3ABD);
OXA_REGISTER_RPC(Eggshell, local_onDeath, 0x5DFF24B1);
OXA_REGISTER_RPC(Eggshell, local_setHeldEnemy, 0x9603B8ED);
OXA_REGISTER_RPC(Eggshell, local_setSpin, 0x277F7AEB);
OXA_REGISTER_CLASS_ID(EggshellCoin, 0xC7186FF0, Eggshell);

namespace {

constexpr float RADIUS = 40.0f;
constexpr float COIN_SPEED = 50.0f;

}  // namespace

Eggshell::Eggshell() : SpinningDamageStage(u"eggShell")
{
    weakMask = DAMAGE_SHOT | DAMAGE_GLOP;
    carryChance[CARRY_ATOM] = 0.02f;
    carryCount[CARRY_ATOM] = 1;
}

Eggshell::~Eggshell()
{
    if (Enemy* held = getHeldEnemy()) {
        // The reference is cleared before the enemy is destroyed, so that the shell never points
        // to a dying object.
        heldEnemy.set(nullptr);
        held->destroy();
    }
}

Enemy* Eggshell::getHeldEnemy() const
{
    return static_cast<Enemy*>(heldEnemy.target);
}

bool Eggshell::isValidConstruct(float, int32_t newCoinType) const
{
    // Type 0 means no coin, so it is valid here. Reading a packet applies the same test.
    return newCoinType >= 0 && newCoinType <= MAX_COIN_TYPE;
}

// A held enemy is in no list: the shell keeps it out of the fight.
bool Eggshell::isHoldable(Enemy* enemy) const
{
    // Null must pass, because the hatching uses it to empty the shell. An enemy with a parent is
    // already listed somewhere.
    return !enemy || (enemy != this && !enemy->parent);
}

void Eggshell::local_construct(Half newScale, int32_t newCoinType)
{
    Enemy::local_construct();
    // On planet 10 the shell has 500 + 2000 = 2500 health.
    maxHealth = 500 + 200 * GameController::current()->planet;
    rpc_local_setHealth(maxHealth, -1);
    setScaleXY(newScale);
    coinType = newCoinType;
    rotation.z = THEROLE->netRandom.getF(TWO_PI);
    updateVisuals();
    addBodyCircle(*this, 0, 0, RADIUS);
}

void Eggshell::local_setHeldEnemy(Enemy* enemy)
{
    heldEnemy.set(enemy);
    // While held, the enemy neither hits nor is hit; the call is skipped when the shell is being
    // emptied.
    if (enemy)
        enemy->rpc_local_setCollisionsOff(true);
}

void Eggshell::local_setSpin(Half newAngle, Half newSpin)
{
    // The angle comes with the spin, so each kick also wipes out the drift gathered since the last
    // one.
    rotation.z = newAngle;
    updateVisuals();
    spin = newSpin;
}

void Eggshell::netPostReplicate()
{
    SpinningDamageStage::netPostReplicate();
    // Computed from the planet and not sent: planet 10 gives 100 * 40 = 4000 points.
    points = 100 * (GameController::current()->planet + 30);
}

float Eggshell::torqueOf(const Vec3& position, float x, float y, float shotAngle)
{
    // Using the shell's own z keeps the arm flat. Being a unit vector, it makes the result lie
    // between -1 and 1, whatever the distance from the centre.
    const Vec3 d = (Vec3{x, y, position.z} - position).normalized();
    // A hit on the right side, d = (1, 0), by a shot flying along +y gives 1; one flying straight
    // at the centre gives 0.
    return d.x * std::sin(shotAngle) - d.y * std::cos(shotAngle);
}

void Eggshell::local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled)
{
    SpinningDamageStage::local_onDamageTaken(bullet, x, y, z, bKilled);
    server_kick(bullet, x, y);
    if (!bKilled)
        playGroupAt(u"yolkCracks", {x, y, float(z)}, 0, 0.1f);
}

float Eggshell::crackPitchOffset(int32_t stage, int32_t stages)
{
    // Two stages would divide by zero, so their single crack takes t = 0. With five stages, stage
    // 1 gives 0.15 and stage 4 gives -0.25.
    const float t = stages - 1 == 1 ? 0.0f : float(stage - 1) / float(stages - 2);
    return 0.15f - 0.4f * std::clamp(t, 0.0f, 1.0f);
}

void Eggshell::onDamageStageChanged()
{
    const float pitch = crackPitchOffset(damageStage, numDamageStages);
    playSoundAt(u"eggShellCrack", position, pitch, pitch);
}

// The host turns the shell and tells the clients where it stands.
void Eggshell::server_kick(OxaBase* bullet, float x, float y)
{
    ServerOnlyGuard guard;
    const auto* shot = dynamic_cast<const GameObject*>(bullet);
    // The shot's flight angle is needed for the torque, so damage from anything that is not a
    // GameObject leaves the spin alone.
    if (guard.bSkip || !shot)
        return;
    // Hits add up until the limit: 6.0 plus 0.8 is cut to about 6.28.
    spin = std::clamp(spin + torqueOf(position, x, y, shot->angle), -MAX_SPIN, MAX_SPIN);
    rpc_local_setSpin(rotation.z, spin);
}

void Eggshell::local_onDeath(OxaBase* killer)
{
    SpinningDamageStage::local_onDeath(killer);
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip) {
            server_hatch();
            server_releaseCoin();
        }
    }
    if (isFieldPresented() && effects::highDetail())
        showBreak();
}

void Eggshell::showBreak()
{
    effects::spawnEffect<DebrisBurst>(GameController::current()->upperEffects, 5, 5, position,
                                      Spray{PI / 2, PI, 50, 150, 0.5f, 1.0f}, true, 2.0, 0.0);
    playSoundAt(u"eggShellBreak", position, -0.2f, 0.2f);
}

// The held enemy stays where the shell broke and joins the fight.
void Eggshell::server_hatch()
{
    Enemy* held = getHeldEnemy();
    if (!held)
        return;
    GameController::current()->rpc_local_queueEnemy(held);
    // A fixed point at the shell's place becomes the anchor of the hatched enemy's path, since the
    // shell is going away.
    auto* point = new NavTargetPoint;
    GameController::registerNew(point);
    point->rpc_local_setPosition(position.x, position.y, Unsent(position.z), angle);
    point->rpc_local_netPostReplicate();
    point->rpc_local_netPostInitialState();
    if (held->navigator)
        held->navigator->rpc_local_setAnchor(point);
    // Emptying the reference hands the enemy over; otherwise the destructor would destroy it along
    // with the shell.
    rpc_local_setHeldEnemy(static_cast<Enemy*>(nullptr));
}

// The coin falls down the screen.
void Eggshell::server_releaseCoin()
{
    if (coinType == 0)
        return;
    GameController& game = *GameController::current();
    // Half a turn from the view angle points down the screen: a view angle of PI / 2 gives the
    // velocity (0, -50).
    const float a = game.viewAngle + std::numbers::pi_v<float>;
    auto* coin = new CollectibleFloatingCoin;
    GameController::registerNew(coin);
    coin->rpc_local_spawn(coinType, position.x, position.y, Unsent(position.z), COIN_SPEED * std::cos(a),
                          COIN_SPEED * std::sin(a), Unsent(0));
    coin->rpc_local_netPostReplicate();
    coin->rpc_local_netPostInitialState();
    game.collectibles->rpc_local_addChild(coin);
}

void Eggshell::netSerializeContents(Packet& packet)
{
    SpinningDamageStage::netSerializeContents(packet);
    Enemy* held = getHeldEnemy();
    packet.doObject(held);
    packet.doFloat16(spin);
    packet.doInt(coinType);
    if (packet.bWriting)
        return;
    // A spin that is not finite would spoil the angle for good. A bad packet resets both values
    // and fails before the held enemy is taken over.
    if (!isValidConstruct(0, coinType) || !std::isfinite(spin)) {
        coinType = 0;
        spin = 0;
        packet.fail();
        return;
    }
    heldEnemy.set(held);
}

void Eggshell::listPeerValues(PeerValues& values) const
{
    SpinningDamageStage::listPeerValues(values);
    values.drifts(rotation.z, ANGLE_DRIFT);
}

EggshellCoin::EggshellCoin()
{
    // The atom chance set by the Eggshell constructor stays in force beside this one.
    carryChance[CARRY_RANDOM_COIN] = 1.0f;
    carryCount[CARRY_RANDOM_COIN] = 1;
}
