/*
 * Builds each wall as a group that moves as one: only the group has a path, and its members are
 * pinned to places relative to it. For each row a weak column and a wave phase are drawn first,
 * because the kind, height and lean of all its members follow from them. Members are then made
 * column by column and added to the row.
 */
#include "game/waves/WaveDescendingBarriers.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/Barrier.h"
#include "game/records/GameUtil.h"
#include "game/enemies/FormationScript.h"
#include "game/waves/HatchingShell.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(WaveDescendingBarriers, 0x6AE860C1, Wave);
OXA_REGISTER_NAMED_RPC(WaveDescendingBarriers, local_createWave);

using namespace formation;

namespace {

constexpr double ROW_INTERVAL = 3.0;
constexpr float ROW_RATE = 0.1f;
// The time one crossing takes at ROW_RATE, 1 / 0.1 = 10 s; change the two together, or the row's
// lifetime no longer matches its glide. With a new row every 3 s, up to four are under way at
// once.
constexpr double ROW_SECONDS = 10.0;
constexpr float EDGE_MARGIN = 50;
constexpr float WAVE_HEIGHT = 25;
constexpr float LEAN = -0.25f;
constexpr float BARRIER_HEALTH = 10;
constexpr float SHELL_SCALE = 0.75f;
constexpr int32_t WEAK_FRAMES = 48;

struct Slot {
    float x;
    float y;
    float lean;
};

template <class T>
Enemy* spawnBarrier(EnemyGroup* row, const Slot& at)
{
    T* barrier = registered<T>();
    // The offset cancels the barrier's own quarter turn: it lies along the
    // row, leaning with the wave.
    barrier->rpc_local_construct(static_cast<OxaBase*>(nullptr), BARRIER_HEALTH, 1.0f, 0.0f, -PI_F / 2);
    postReplicate(*barrier);
    move(barrier).jumpTo(at.x, at.y, at.lean, row);
    return barrier;
}

// Stronger the farther from the weak place.
Enemy* spawnBarrierAt(EnemyGroup* row, int32_t distance, const Slot& at)
{
    // With the weak place at column 3, columns 0 to 7 become A3, A2, A1, weak, A1, A2, A3, A3.
    // Distance 0 does not get here, as that column goes to spawnWeakPlace.
    if (distance == 1)
        return spawnBarrier<BarrierA1>(row, at);
    if (distance == 2)
        return spawnBarrier<BarrierA2>(row, at);
    return spawnBarrier<BarrierA3>(row, at);
}

Enemy* spawnWeakPlace(int32_t variant, EnemyGroup* row, float t, const Slot& at)
{
    // The skin frame follows the column: column 3 has t = 3/7, and 48 * 3/7 = 20.57 gives frame
    // 20.
    const int32_t frame = int32_t(std::floor(float(WEAK_FRAMES) * t));
    if (variant == 1) {
        auto* shell = registered<EggshellCoin>();
        shell->rpc_local_construct(SHELL_SCALE, int32_t(0));
        postReplicate(*shell);
        move(shell).jumpTo(at.x, at.y, 0, row);
        auto* gromlet = registered<Gromlet>();
        gromlet->rpc_local_construct();
        postReplicate(*gromlet);
        // Only the shell is placed in the row and returned as its member; the gromlet is tied to
        // it here and gets its frame through the hold.
        hatching::hold(*shell, *gromlet, {.frame = frame});
        return shell;
    }
    auto* gromlet = registered<Gromlet>();
    gromlet->rpc_local_construct();
    postReplicate(*gromlet);
    gromlet->rpc_local_setLookMode(int32_t(Gromlet::LOOK_AT_PLAYER));
    gromlet->rpc_local_setSkinStyle(int32_t(Gromlet::STYLE_STRIPES), frame);
    move(gromlet).angleMode(Navigator::ANGLE_NONE).jumpTo(at.x, at.y, 0, row);
    return gromlet;
}

}  // namespace

WaveDescendingBarriers::WaveDescendingBarriers()
{
    titleTextId = int32_t(TextId::WAVEDESCENDINGBARRIERS);
    bCleanSweepEligible = true;
}

void WaveDescendingBarriers::local_createWave()
{
    const PlayRect field = playRect();
    const float h = field.height();
    const float reach = 0.5f * field.width() - EDGE_MARGIN;
    auto* rows = spawn<GroupDelay>(inEnemyList(), 0.0, ROW_INTERVAL, ROW_INTERVAL);
    for (int32_t r = 0; r < ROWS; ++r) {
        auto* row = spawn<EnemyGroup>(inGroup(rows));
        // Straight down at a steady pace, from above the top edge to below
        // the bottom one, and gone with whatever is left in it.
        move(row)
            .angleMode(Navigator::ANGLE_FACE_MOTION)
            .jumpTo(0, 0.5f * 1.15f * h, 0)
            .point(0, -1.1f * 0.5f * 1.15f * h, 0, {.fade = {CURVE_LINEAR, ROW_RATE}, .lifetime = ROW_SECONDS})
            .kill();
        // Columns 1 to 6, so the weak place is never at an end and has a barrier on both sides.
        const int32_t weak = 1 + int32_t(THEROLE->netRandom.getI(6));
        const float phase = THEROLE->netRandom.getF(TWO_PI_F);
        for (int32_t j = 0; j < COLUMNS; ++j) {
            const float t = float(j) / float(COLUMNS - 1);
            // One full turn from the first column to the last, so both ends of the wall stand at
            // the same height whatever the phase.
            const float theta = TWO_PI_F * t + phase;
            // The lean goes with minus the sine, the slope of the cosine that sets the height: at
            // theta = pi/2 the wall falls to the right and the barrier leans by -0.25. LEAN is a
            // fixed factor, so changing WAVE_HEIGHT does not steepen the lean.
            const Slot at = {-reach + 2 * reach * t, WAVE_HEIGHT * std::cos(theta), LEAN * std::sin(theta)};
            Enemy* member = j == weak ? spawnWeakPlace(variant, row, t, at)
                                      : spawnBarrierAt(row, std::abs(weak - j), at);
            row->rpc_local_addMember(member);
        }
    }
}
