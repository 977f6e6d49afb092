/*
 * Sets up the smallest chick boss and its numbered, egg-laying variant. The plain boss hands its
 * health, points and attack timing to the shared chick body and forwards its overrides there. The
 * variant turns on one piece of state, colourIndex: construction stores it, serialization carries
 * it to a joining peer, and netPostReplicate turns it into the overlay's tint. The index therefore
 * has to be in place before netPostReplicate runs.
 */
#include "game/bosses/BossChick.h"

#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "game/core/GameController.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/FormationScript.h"
#include "game/weapons/Egg.h"

OXA_REGISTER_CLASS_ID(BossChick, 0x1E4237D9, Enemy);
OXA_REGISTER_NAMED_RPC(BossChick, local_construct);
OXA_REGISTER_NAMED_RPC(BossChick, local_onDamageTaken);
OXA_REGISTER_NAMED_RPC(BossChick, local_onDeath);

OXA_REGISTER_CLASS_ID(BossChickA, 0xE689333A, BossChick);
OXA_REGISTER_NAMED_RPC(BossChickA, local_construct);
OXA_REGISTER_NAMED_RPC(BossChickA, local_attack);

using effects::HALF_PI;

BossChick::BossChick() : ChickBossBody(BOSS_CHICK_LOOK)
{
    initialHealth = HEALTH;
    points = POINTS;
    firstAttackDelay = FIRST_ATTACK;
    attackIntervalMin = ATTACK_INTERVAL_MIN;
    attackIntervalMax = ATTACK_INTERVAL_MAX;
}

void BossChick::local_construct()
{
    ChickBossBody::local_construct();
}

void BossChick::local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled)
{
    ChickBossBody::local_onDamageTaken(bullet, x, y, z, bKilled);
}

void BossChick::local_onDeath(OxaBase* killer)
{
    ChickBossBody::local_onDeath(killer);
}

BossChickA::BossChickA() = default;

void BossChickA::local_construct(int32_t newColourIndex)
{
    BossChick::local_construct();
    // Set after the base's construct, so nothing in that call sees the new number; the tint itself
    // waits for netPostReplicate.
    colourIndex = newColourIndex;
}

bool BossChickA::tintOf(int32_t index, uint32_t& tint)
{
    // The remainder takes the sign of the index: 6 gives 2 and picks 0xFF80FF00, while the
    // starting -1 stays -1 and is turned away before it can index the table.
    const int32_t remainder = index % 4;
    if (remainder < 0)
        return false;
    tint = TINTS[remainder];
    return true;
}

void BossChickA::netPostReplicate()
{
    BossChick::netPostReplicate();
    // When tintOf fails, as it does for the starting index, the overlay keeps the colour it had.
    uint32_t tint = 0;
    if (tintOf(colourIndex, tint))
        bodyOverlay.color = tint;
}

// An egg from a box just below the centre, falling straight down at 100 to
// 200 units a second.
void BossChickA::local_attack(Half x, Half y, Unsent z, int32_t)
{
    // With a bodyScale of 1, draws of 80 for dx and 10 for dy put the egg 30 to the right of the
    // centre and 40 below it.
    const float dx = THEROLE->netRandom.getF(100) - 50;
    const float dy = THEROLE->netRandom.getF(50) - 50;
    auto* egg = formation::registered<Egg>();
    const float speed = 100 + THEROLE->netRandom.getF(100);
    egg->rpc_local_fire(x + bodyScale * dx, y + bodyScale * dy, z, -HALF_PI, speed, true, false);
    formation::postReplicate(*egg);
    GameController::current()->enemyShots->rpc_local_addChild(egg);
    playSoundAt(u"eggDrop", {x, y, float(z)}, -0.25f, 0.25f);
}

void BossChickA::netSerializeContents(Packet& packet)
{
    BossChick::netSerializeContents(packet);
    formation::serializeScriptState(packet, *this);
    // Comes last, after the base's fields and the script state; reader and writer share this
    // order, so a change here changes the packet's layout for both.
    packet.doInt(colourIndex);
}
