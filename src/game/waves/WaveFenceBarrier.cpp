/*
 * Puts one roaming barrier in the enemy list and five attack groups in a GroupFirstN with a count
 * of 1. The barrier is spawned first because each attacker's fence needs it as its other end.
 * Every attacker sits in a carrier group of its own, starts above the view and wanders in the
 * upper part of the field. Its index within the group decides its kind, its fence's post radius
 * and the delay before that fence first lights.
 */
#include "game/waves/WaveFenceBarrier.h"

#include "engine/base/TextId.h"
#include "engine/media/OxaGraphics.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/GroupFirstN.h"
#include "game/enemies/Barrier.h"
#include "game/enemies/Chick.h"
#include "game/enemies/FormationScript.h"
#include "game/waves/FenceBetween.h"
#include "game/waves/HatchingShell.h"

#include <array>

OXA_REGISTER_CLASS_ID(WaveFenceBarrier, 0x661324BB, Wave);
OXA_REGISTER_NAMED_RPC(WaveFenceBarrier, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveFenceBarrier, local_createWave);

using namespace formation;

namespace {

// The banner over the ships: a share of the half virtual screen below the
// centre, however the play field is zoomed.
constexpr float VIRTUAL_HEIGHT = float(OxaGraphics::VIRTUAL_HEIGHT);
constexpr float BANNER_DEPTH = 0.8f;
constexpr float BANNER_RADIUS = 150;

// Kinds go by index, so size sets the mix: groups of 1 and 3 are all chicks, 5 adds two gromlets,
// 7 has three gromlets and a shell, and 9 has three of each kind.
constexpr std::array<int32_t, 5> GROUP_SIZES = {1, 3, 5, 7, 9};

// In half heights: the barrier starts 15 percent beyond the bottom edge and comes in from outside
// the view.
constexpr float BARRIER_START = -1.15f;
constexpr WanderSpec BARRIER_ROAM = {
    .speed = 100, .left = -0.5f, .top = -0.7f, .right = 0.5f, .bottom = -0.8f, .tangentLength = 200};
constexpr WanderSpec ENEMY_ROAM = {
    .speed = 100, .left = -0.8f, .top = 0.9f, .right = 0.8f, .bottom = 0.5f, .tangentLength = 200};
// Above the top edge, in half heights; across the field, in half widths.
constexpr float ENEMY_START = 1.38f;
constexpr float ENEMY_SPREAD = 0.9f;

constexpr double FENCE_ON = 1.0;
constexpr double FENCE_OFF = 3.0;
constexpr double FENCE_FIRST = 2.0;
// With a cycle of 4 s, steps of 0.5 s give eight different phases. Index 0 first lights after 2 s
// and index 8 after 6 s, a full cycle later, so in the group of nine these two flash together.
// Each fence stays on for two steps, so neighbours overlap.
constexpr double FENCE_STAGGER = 0.5;

constexpr float SHELL_SCALE = 0.75f;
constexpr int32_t SHELL_FRAME = 24;

struct Attacker {
    Enemy* enemy;
    // Passed on to the fence; it rises with the kind, from 25 for a chick to 35 for a gromlet and
    // 50 for a shell.
    float postRadius;
};

// Chicks first, then gromlets, then shells that hatch one.
Attacker newAttacker(int32_t i)
{
    if (i < 3)
        return {construct<Chick>(), 25};
    if (i < 6) {
        auto* gromlet = construct<Gromlet>();
        gromlet->rpc_local_setSkinStyle(int32_t(Gromlet::STYLE_STRIPES), i);
        gromlet->rpc_local_setLookMode(int32_t(Gromlet::LOOK_AT_PLAYER));
        return {gromlet, 35};
    }
    // Indices 6 to 8 give frames 30 to 32, apart from the 3 to 5 used by the free gromlets.
    return {hatching::shellWithGromlet<Gromlet>(SHELL_SCALE, {.frame = i + SHELL_FRAME}), 50};
}

}  // namespace

WaveFenceBarrier::WaveFenceBarrier()
{
    titleTextId = int32_t(TextId::WAVEFENCEBARRIER);
    bCleanSweepEligible = true;
}

void WaveFenceBarrier::local_preCreateWave()
{
    Wave::local_preCreateWave();
    rpc_local_showZoneBanner(0.0f, -BANNER_DEPTH * 0.5f * VIRTUAL_HEIGHT * zoom, 0.0f, BANNER_RADIUS, false);
}

void WaveFenceBarrier::local_createWave()
{
    const PlayRect field = playRect();
    auto* groups = spawn<GroupFirstN>(inEnemyList(), int32_t(1));
    // Placed beside the attack groups and not inside them, so it does not belong to the sequence
    // they follow.
    auto* barrier = spawn<BarrierC1>(inEnemyList(), static_cast<OxaBase*>(nullptr), 1.0f, 1.0f, 0.0f, 0.0f);
    move(barrier).repeat(2);
    barrier->rpc_local_setSecondary();
    move(barrier).jumpTo(0, BARRIER_START * field.halfHeight(), 0).wander(BARRIER_ROAM);
    for (int32_t n : GROUP_SIZES) {
        auto* group = spawn<EnemyGroup>(inGroup(groups));
        for (int32_t i = 0; i < n; ++i) {
            auto* carrier = spawn<EnemyGroup>(inGroup(group));
            move(carrier).angleMode(Navigator::ANGLE_NONE);
            const Attacker attacker = newAttacker(i);
            place(*attacker.enemy, inGroup(carrier));
            // The sideways place is drawn within 0.9 of the half width, so attackers enter over
            // the top edge and not from the sides.
            const float x = THEROLE->netRandom.getFRange(-ENEMY_SPREAD, ENEMY_SPREAD) * field.halfWidth();
            move(attacker.enemy)
                .repeat(2)
                .angleMode(Navigator::ANGLE_BANK_QUARTER)
                .jumpTo(x, ENEMY_START * field.halfHeight(), 0)
                .wander(ENEMY_ROAM);
            const fencing::Rhythm rhythm = {.postRadius = attacker.postRadius,
                                            .onTime = FENCE_ON,
                                            .offTime = FENCE_OFF,
                                            .firstDelay = FENCE_FIRST + FENCE_STAGGER * i};
            // The fence is built once both its ends exist, and it joins the attack group itself,
            // next to the attacker's carrier.
            group->rpc_local_addChild(fencing::between(*attacker.enemy, *barrier, rhythm));
        }
    }
}
