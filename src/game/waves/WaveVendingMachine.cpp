/*
 * Builds the machine column by column in the frame of one swaying anchor, so moving the anchor
 * moves everything. Even columns become stacks: each has its own group and its own straight path,
 * and vending::stackMember receives both for every item. Odd columns become dividers, whose
 * barriers jump to fixed places in the anchor's frame and get no path. The anchor has to be
 * spawned first, since both kinds of column are built against it.
 */
#include "game/waves/WaveVendingMachine.h"

#include "engine/base/TextId.h"
#include "game/enemies/Barrier.h"
#include "game/enemies/GromletMetal.h"
#include "game/enemies/FormationScript.h"
#include "game/waves/HatchingShell.h"
#include "game/waves/VendingStack.h"

OXA_REGISTER_CLASS_ID(WaveVendingMachine, 0xC7AABC93, Wave);
OXA_REGISTER_NAMED_RPC(WaveVendingMachine, local_createWave);

using namespace formation;

namespace {

constexpr float COLUMN_SPAN = 500;
constexpr float LOWEST_PLACE = 20;
constexpr float STACK_SPACING = 60;
constexpr float DIVIDER_SPACING = 100;
constexpr float DIVIDER_HEALTH = 10;
constexpr float SHELL_SCALE = 0.75f;
constexpr float BLEND_RATE = 1.0f;
constexpr double HOLD_SECONDS = 1.0;

void spawnDivider(EnemyAnchor* anchor, float x)
{
    for (int32_t j = 0; j < WaveVendingMachine::DIVIDER_COUNT; ++j) {
        auto* barrier = registered<BarrierB1>();
        barrier->rpc_local_construct(static_cast<OxaBase*>(nullptr), DIVIDER_HEALTH, 1.0f, 0.0f, 0.0f);
        postReplicate(*barrier);
        // The four barriers stand at heights 20, 120, 220 and 320, all relative to the anchor.
        move(barrier)
            .angleMode(Navigator::ANGLE_FACE_MOTION)
            .jumpTo(x, LOWEST_PLACE + DIVIDER_SPACING * float(j), 0, anchor);
        barrier->rpc_local_setSecondary();
        place(*barrier, inEnemyList());
    }
}

Enemy* stackItem(int32_t variant, int32_t j)
{
    // Only variant 1 gets shells; every other variant falls through to striped gromlets. Either
    // way the caller still has to place the returned item in a group.
    if (variant == 1)
        return hatching::shellWithGromlet<GromletMetal>(
            SHELL_SCALE, {.bodyStyle = Gromlet::STYLE_METAL, .frame = -2 * j, .lookMode = Gromlet::LOOK_AT_PLAYER});
    auto* gromlet = registered<Gromlet>();
    gromlet->rpc_local_construct();
    postReplicate(*gromlet);
    gromlet->rpc_local_setSkinStyle(int32_t(Gromlet::STYLE_STRIPES), -2 * j);
    gromlet->rpc_local_setLookMode(int32_t(Gromlet::LOOK_AROUND));
    move(gromlet).angleMode(Navigator::ANGLE_BANK_HALF);
    return gromlet;
}

void spawnStack(int32_t variant, EnemyAnchor* anchor, float x)
{
    // The path runs from 20 up to 60 * 12 + 20 = 740, so its length of 720 allows 60 for each of
    // the 12 places.
    const float n = float(WaveVendingMachine::STACK_COUNT);
    // On the straight chord, so the places are evenly spaced up the column.
    SharedPath* path = sharedPath({.style = BezierPath::STYLE_CHORDS},
                                  {{x, LOWEST_PLACE, 0, 1}, {x, STACK_SPACING * n + LOWEST_PLACE, 0, 1}});
    auto* group = spawn<EnemyGroup>(inEnemyList());
    const VendingStack stack = {.anchor = anchor,
                                .group = group,
                                .path = path,
                                .count = WaveVendingMachine::STACK_COUNT,
                                .blendRate = BLEND_RATE,
                                .holdSeconds = HOLD_SECONDS};
    // Far above the field, in the anchor's frame.
    const Vec3 jump = {x, 1.15f * playRect().height(), 0};
    for (int32_t j = 0; j < WaveVendingMachine::STACK_COUNT; ++j) {
        Enemy* item = stackItem(variant, j);
        place(*item, inGroup(group));
        vending::stackMember(*item, stack, jump);
    }
}

}  // namespace

WaveVendingMachine::WaveVendingMachine()
{
    titleTextId = int32_t(TextId::WAVEVENDINGMACHINE);
    bCleanSweepEligible = true;
}

void WaveVendingMachine::local_createWave()
{
    EnemyAnchor* anchor = vending::spawnSwayingAnchor({.halfWidth = 100,
                                                       .angleMode = Navigator::ANGLE_BANK_QUARTER,
                                                       .releaseCount = 2,
                                                       .bEntry = true,
                                                       .entry = {0, 0.5f * 1.15f * playRect().height(), 0},
                                                       .fade = {CURVE_QUADRATIC_OUT, 0.125f}});
    for (int32_t i = 0; i < COLUMNS; ++i) {
        // The span is centred on the anchor: i = 0 gives -250, i = 1 gives -187.5 and i = 8 gives
        // 250. COLUMNS has to stay above 1, or the divisor becomes zero.
        const float x = COLUMN_SPAN * float(i) / float(COLUMNS - 1) - COLUMN_SPAN / 2;
        // Odd indices lie between two stacks, so as long as COLUMNS is odd both outer columns are
        // stacks.
        if (i % 2 == 1)
            spawnDivider(anchor, x);
        else
            spawnStack(variant, anchor, x);
    }
}
