/*
 * Carries the life of an enemy from construction through attacks and hits to its death and what it
 * drops. Every peer ticks it, but the host alone decides attacks, key glows and the retreat of
 * secondary enemies, and announces them by remote calls. A hit is scaled, taken off the health and
 * reported, and a killing one then marks the enemy dead, tells its group, releases the drops and
 * credits the shooter. The navigator and the container of carried items are parts made in
 * local_construct, so code that may run earlier tests them for null.
 */
#include "game/enemies/Enemy.h"

#include "engine/base/EngineCore.h"
#include "engine/base/FormatString.h"
#include "engine/media/FontQuad.h"
#include "engine/media/Skin.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectParts.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "engine/object/ResourceManager.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/Navigator.h"
#include "game/core/PlayerInfo.h"
#include "game/records/Global.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/FloatingText.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/KeyGlow.h"
#include "game/enemies/Visibility.h"

#include <algorithm>

OXA_REGISTER_CLASS_ID(Enemy, 0x051EA89E, GameObject);
OXA_REGISTER_RPC(Enemy, local_construct, 0xD138FA06);
OXA_REGISTER_RPC(Enemy, local_addCarried, 0x1918F764);
OXA_REGISTER_RPC(Enemy, local_setHealth, 0x46E46CA3);
OXA_REGISTER_RPC(Enemy, local_setSecondary, 0xC4DA7E45);
OXA_REGISTER_RPC(Enemy, local_onZeroDamageTaken, 0x20F47490);
OXA_REGISTER_RPC(Enemy, local_onDamageTaken, 0xA4486AB0);
OXA_REGISTER_RPC(Enemy, local_createKeyGlow, 0x5833DF57);
OXA_REGISTER_RPC(Enemy, local_onDeath, 0x778F1A64);
OXA_REGISTER_RPC(Enemy, local_vanish, 0x932DD427);
OXA_REGISTER_RPC(Enemy, local_attack, 0xBCB46619);

namespace {

// The debug view's health and, below it, class name.
constexpr uint32_t DEBUG_TEXT_COLOUR = 0xFFFFFF00;
constexpr float DEBUG_NAME_DROP = 10;

constexpr float RESISTED = 0.85f;
constexpr float WEAK_SPOT = 1.25f;
// The profile's unlockable that shows the damage of hits.
constexpr int DAMAGE_NUMBERS = 1;
constexpr uint32_t DAMAGE_COLOUR = 0xFFFF0000;
// Screen units a second.
constexpr float DAMAGE_RISE = 64.0f;
constexpr double DAMAGE_SECONDS = 0.75;
// Each further player adds this share to the enemies' toughness.
constexpr double PER_PLAYER_TOUGHNESS = 0.3;
// The first attack of an enemy waits a little longer than the others.
constexpr float FIRST_ATTACK_STRETCH = 1.25f;

GameController& controller()
{
    // Dereferenced without a test, so an enemy may only be used while a game controller exists.
    return *GameController::current();
}

}  // namespace

Enemy::Enemy()
{
    // Waits at the parking height until something sets its position, such as followNavigator.
    position = {0, PARKED_Y, 0};
    if (OXA_CORE->debugLevel & DEBUG_ENEMIES)
        pSkin = static_cast<Skin*>(OXA_OBJECTS->resourceManager->find(true, u"debugGroup:0"));
    updateVisuals();
}

Enemy::~Enemy()
{
    if (KeyGlow* glow = getKeyGlow()) {
        // The glow hangs in the shared paths and not under the enemy, so it has to be destroyed by
        // hand, after the reference to it is cleared.
        keyGlow.set(nullptr);
        glow->destroy();
    }
    objectParts::destroy(*this, carried);
    objectParts::destroy(*this, navigator);
}

Stats& Enemy::waveStats()
{
    return controller().waveStats;
}

EnemyGroup* Enemy::getGroup() const
{
    return static_cast<EnemyGroup*>(group.target);
}

KeyGlow* Enemy::getKeyGlow() const
{
    return static_cast<KeyGlow*>(keyGlow.target);
}

// Subclasses with their own construction call this first, since it makes the parts they use. The
// navigator learns its owner before it is replicated.
void Enemy::local_construct()
{
    navigator = new Navigator;
    GameController::registerNew(navigator);
    navigator->rpc_local_setOwner(this);
    navigator->rpc_local_netPostReplicate();
    navigator->rpc_local_netPostInitialState();
    carried = new OxaBase;
    GameController::registerNew(carried);
    objectParts::holdApart(*this, {navigator, carried});
    if (bCountsForStats)
        ++waveStats().enemiesSpawned;
}

void Enemy::local_setHealth(int32_t newHealth, int32_t statisticsShare)
{
    health = newHealth;
    // A negative share counts the whole new health; otherwise only the share is added. Health 2000
    // with a share of 500 adds 500. The saturating sum keeps a huge total from overflowing.
    if (bCountsForStats)
        waveStats().totalEnemyHealth =
            saturatingSum(waveStats().totalEnemyHealth, statisticsShare < 0 ? newHealth : statisticsShare);
}

void Enemy::local_setSecondary()
{
    // An enemy turned secondary stops counting as primary, so it no longer keeps other secondary
    // enemies on the field.
    bPrimary = false;
    bSecondary = true;
}

void Enemy::local_createKeyGlow()
{
    auto* glow = new KeyGlow;
    GameController::registerNew(glow);
    // The glow grows with the enemy: size 250 at scale 0.5 gives 125. It reads the scale once, so
    // the scale should be set before.
    glow->rpc_local_setSize(keyGlowSize * scale.x);
    glow->rpc_local_netPostReplicate();
    glow->rpc_local_netPostInitialState();
    controller().sharedPaths->rpc_local_addChild(glow);
    keyGlow.set(glow);
}

void Enemy::followNavigator(float angleOffset)
{
    if (!navigator)
        return;
    position = navigator->position;
    // In the heading-only mode the rotation stays as it is, free for the subclass to turn.
    if (navigator->angleMode != Navigator::ANGLE_HEADING_ONLY)
        rotation.z = navigator->outputAngle + angleOffset;
    updateVisuals();
}

void Enemy::tick(double time, double dt)
{
    GameController& game = controller();
    if (bPrimary)
        ++game.primaryEnemyCount;
    if (bSecondary)
        ++game.secondaryEnemyCount;
    // Runs before the glow is moved, so that a glow created in this tick is put in place at once.
    tickHost(time);
    if (KeyGlow* glow = getKeyGlow()) {
        glow->position = position;
        glow->updateVisuals();
    }
    GameObject::tick(time, dt);
}

void Enemy::tickHost(double time)
{
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    GameController& game = controller();
    // Secondary enemies leave once no primary one is counted and the field has been empty longer
    // than the grace time. Setting bDead here also stops the attack below.
    if (bSecondary && game.primaryEnemyCount == 0 && game.emptyFieldTime > SECONDARY_GRACE) {
        rpc_local_vanish();
        bDead = true;
    }
    // A minimum interval of 0 turns timed attacks off; DroidBPassive relies on this.
    if (!bDead && attackIntervalMin > 0)
        tickAttack(time);
    // The roll comes last in the test, so enemies that may not carry a key or already glow do not
    // use one up.
    if (bMayCarryKey && !getKeyGlow() && game.server_rollKeyGlow()) {
        rpc_local_createKeyGlow();
        ++waveStats().keysAvailable;
    }
}

void Enemy::tickAttack(double time)
{
    // Zero means that nothing is scheduled yet: the first call only sets the time and does not
    // fire.
    if (nextAttackTime == 0) {
        nextAttackTime = time + (firstAttackDelay > 0 ? firstAttackDelay : drawAttackInterval(FIRST_ATTACK_STRETCH));
        return;
    }
    if (time <= nextAttackTime)
        return;
    rpc_local_attack(position.x, position.y, Unsent(position.z), attackKind);
    // With 3 attacks a burst and 0.25 s between them, a burst begun at 10 s fires at about 10,
    // 10.25 and 10.5, then waits a full interval.
    if (++burstCount < attacksPerBurst) {
        nextAttackTime = time + burstInterval;
        return;
    }
    burstCount = 0;
    nextAttackTime = time + drawAttackInterval(1.0f);
}

double Enemy::drawAttackInterval(float factor) const
{
    const float low = float(attackIntervalMin);
    const float high = float(attackIntervalMax);
    // Bounds of 2 and 4 with a draw of 0.5 give 3 s, or 3.75 s with the stretch for a first
    // attack. The draw needs no shared generator, since only the host schedules attacks.
    const float interval = low + effects::randomUnit() * (high - low);
    return factor == 1.0f ? double(interval) : double(factor) * double(interval);
}

void Enemy::requestAttack(float x, float y, float z, int32_t kind)
{
    // Attacks at once from a given point and leaves the burst count and the next attack time as
    // they are.
    rpc_local_attack(x, y, Unsent(z), kind);
}

int32_t Enemy::scaleDamage(int32_t amount, int32_t kind, const CollisionCircle* circle) const
{
    float d = float(amount) * (circle ? circle->damageFactor : 1.0f);
    const auto bits = uint32_t(kind);
    // The masks are tested one after another, so their factors combine: a kind both resisted and
    // weak gives 0.85 * 1.25 = 1.0625, and immunity leaves 0 whatever follows.
    if (bits & immuneMask)
        d = 0;
    if (bits & resistMask)
        d = d * RESISTED;
    if (bits & weakMask)
        d = d * WEAK_SPOT;
    d = d / float(controller().difficulty + 1);
    const int players = static_cast<MyRootObject*>(THEROLE->root)->countPlayers();
    d = float(double(d) / (1.0 + PER_PLAYER_TOUGHNESS * (players - 1)));
    // Fractions are dropped. 100 damage on a weak kind at difficulty 1 with two players is 125 / 2
    // / 1.3, about 48.08, so 48. A very weak hit can end as 0.
    return int32_t(d);
}

int32_t Enemy::takeDamage(OxaBase* bullet, int32_t amount, int32_t kind, float x, float y, float z,
                          CollisionCircle* circle)
{
    // An enemy already out of health ignores further hits, so two shots in one tick cannot kill it
    // twice.
    if (health <= 0)
        return 0;
    int32_t damage = scaleDamage(amount, kind, circle);
    // A cap of 0 means no cap.
    if (maxDamagePerHit > 0 && damage > maxDamagePerHit)
        damage = maxDamagePerHit;
    // Must come before the subtraction: a hit of 48 on 30 health counts 30 in the statistics,
    // though the method still returns 48.
    if (bCountsForStats)
        waveStats().damageDealt += std::min(health, damage);
    health -= damage;
    const bool bKilled = health <= 0;
    // The hit is reported before the death, and bKilled tells the reaction that the death follows.
    // Damage scaled down to 0 takes the other path.
    if (damage > 0)
        rpc_local_onDamageTaken(bullet, x, y, Unsent(z), bKilled);
    else
        rpc_local_onZeroDamageTaken(bullet, x, y, Unsent(z));
    if (bKilled)
        rpc_local_onDeath(bullet);
    if (damage > 0)
        showDamage(damage, x, y, z);
    return damage;
}

// A red "-N" that rises from the hit at screen size.
void Enemy::showDamage(int32_t damage, float x, float y, float z)
{
    GameController& game = controller();
    if (!game.unlockables[DAMAGE_NUMBERS] || !isFieldPresented() || !GLOBAL ||
        !GLOBAL->fontSmallOutline)
        return;
    // Size and speed both follow the view scale, so the number looks the same at any zoom; it
    // rises 64 * 0.75 = 48 screen units in its life.
    const float u = game.viewScale();
    auto* text = effects::spawnEffect<FloatingText>(game.upperEffects, GLOBAL->fontSmallOutline, x, y, z,
                                                    formatString(u"-%d", damage), DAMAGE_COLOUR, 0.0f,
                                                    DAMAGE_RISE * u, 0.0f, DAMAGE_SECONDS);
    // The effect may not have been created, so the pointer is tested before use.
    if (text) {
        text->scale = {u, u, 1};
        text->updateVisuals();
    }
}

// Every peer marks the enemy dead at the same point, so that no peer ticks
// it again before the host's deletion reaches everyone: a client's copy
// ticked once more moves what rides on it and has parted the peers' shared
// generator.
void Enemy::local_onDeath(OxaBase* killer)
{
    bDead = true;
    // Each peer updates its own copy of the group; the second notice below is for the host alone.
    if (EnemyGroup* owner = getGroup())
        owner->local_notifyChildDeath(this);
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip) {
            if (EnemyGroup* owner = getGroup())
                owner->server_notifyChildDeath(this);
            if (getKeyGlow()) {
                // A glowing enemy gets a certain key. This has to be set before the release, which
                // draws the contents from these chances.
                carryChance[CARRY_KEY] = 1.0f;
                carryCount[CARRY_KEY] = 1;
            }
            server_releaseCarried();
        }
    }
    creditKiller(killer);
    if (bCountsForStats)
        ++waveStats().enemiesKilled;
}

// A shot whose player has left the game flies on without one: it scores
// for no one.
void Enemy::creditKiller(OxaBase* killer)
{
    // A null killer or one that is not a GameObject gives a null shot, and so no credit.
    const auto* shot = dynamic_cast<GameObject*>(killer);
    PlayerInfo* player = shot ? shot->playerOwnerOrNull() : nullptr;
    if (!player)
        return;
    player->rpc_local_addScore(calcPoints(controller().difficulty));
    // The score is paid in any case, but the kill is registered only for enemies that count in the
    // statistics.
    if (bCountsForStats)
        player->registerKill();
}

void Enemy::compareBodySinceStart(PeerValues& values) const
{
    // For subclasses whose bodies move by values that a late joiner lacks; Droid uses it for its
    // bob.
    values.sinceStart(*this, position);
    values.sinceStart(*this, scale);
}

void Enemy::server_releaseCarried()
{
    // An enemy that dies out of sight drops nothing.
    if (!isVisibleNow(*this) || !carried)
        return;
    // Items already placed in the container are released as they are; the chances are drawn only
    // when it is empty.
    if (!carried->firstChild)
        server_calcCarried();
    OxaBase* collectibles = controller().collectibles;
    for (OxaBase* item : carried->listChildren()) {
        // Each item leaves the container before it joins the collectibles, because the container
        // is destroyed with the enemy.
        carried->rpc_local_removeChild(item);
        collectibles->rpc_local_addChild(item);
    }
}

void Enemy::render()
{
    GameObject::render();
    if (!(OXA_CORE->debugLevel & DEBUG_ENEMIES))
        return;
    if (navigator)
        navigator->render();
    if (!GLOBAL || !GLOBAL->fontSmallOutline || !GLOBAL->fontTiny)
        return;
    GLOBAL->fontSmallOutline->drawText(position.x, position.y, position.z, DEBUG_TEXT_COLOUR, 0,
                                       formatString(u"%d", health));
    GLOBAL->fontTiny->drawText(position.x, position.y - DEBUG_NAME_DROP, position.z, DEBUG_TEXT_COLOUR, 0,
                               formatString(u"%s", getClass()->getName()));
}

void Enemy::netSerializeContents(Packet& packet)
{
    GameObject::netSerializeContents(packet);
    // The references are coded through local pointers and stored with set after reading. Writer
    // and reader share this one sequence, so a new field must take the same place for both.
    EnemyGroup* owner = getGroup();
    packet.doObject(owner);
    packet.doBool(bPrimary);
    packet.doBool(bSecondary);
    packet.doObject(carried);
    packet.doObject(navigator);
    packet.doInt(health);
    KeyGlow* glow = getKeyGlow();
    packet.doObject(glow);
    if (!packet.bWriting) {
        group.set(owner);
        keyGlow.set(glow);
        // The parts read from the packet have to be taken over as local_construct does it; if that
        // fails, the whole packet fails.
        if (!objectParts::holdApart(*this, {carried, navigator}))
            packet.fail();
    }
}

void Enemy::netPostReplicate()
{
    // The circles are not in the packet fields above, so a replicated enemy enters its own peer's
    // hit list here. Subclasses that override this call it first.
    registerCollisionCircles(controller().enemyHitList);
}
