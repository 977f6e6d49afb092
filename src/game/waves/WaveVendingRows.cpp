/*
 * Builds each queue in two passes: member() picks and constructs the enemies by index, then each
 * is placed in the queue's group and given a script that waits outside the field before the places
 * added by vending::appendPlaces. The group and the line of places are both sized by IN_LINE, not
 * MEMBERS, and must stay in step. All queues share one swaying anchor.
 */
#include "game/waves/WaveVendingRows.h"

#include "engine/base/TextId.h"
#include "game/core/GroupFirstN.h"
#include "game/enemies/Barrier.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Eggshell.h"
#include "game/enemies/GromletMetal.h"
#include "game/enemies/UfoSaucer.h"
#include "game/records/GameUtil.h"
#include "game/enemies/FormationScript.h"
#include "game/waves/VendingStack.h"

#include <array>

OXA_REGISTER_CLASS_ID(WaveVendingRows, 0x2D9F52C9, Wave);
OXA_REGISTER_NAMED_RPC(WaveVendingRows, local_createWave);

using namespace formation;

namespace {

constexpr float FRONT = 0.7375f;
constexpr float BACK = 0.8625f;
constexpr float ENTRY = 1.1f;
constexpr double ENTRY_WAIT = 2.0;
constexpr float BLEND_RATE = 0.5f;
constexpr double HOLD_SECONDS = 2.0;
constexpr float SHELL_SCALE = 0.75f;
constexpr int32_t STRIPED_FRAME = 32;

// For enemies whose construct call takes no arguments; placing the result in a group is left to
// the caller.
template <class T>
T* built()
{
    T* enemy = registered<T>();
    enemy->rpc_local_construct();
    postReplicate(*enemy);
    return enemy;
}

Gromlet* gromlet(int32_t style, int32_t frame)
{
    auto* g = style == Gromlet::STYLE_METAL ? built<GromletMetal>() : built<Gromlet>();
    g->rpc_local_setSkinStyle(style, frame);
    g->rpc_local_setLookMode(int32_t(Gromlet::LOOK_AT_PLAYER));
    return g;
}

// Lies flat along the queue and keeps no wave running.
template <class T>
Enemy* barrier()
{
    T* b = registered<T>();
    b->rpc_local_construct(static_cast<OxaBase*>(nullptr), 1.0f, 1.0f, 0.0f, PI_F);
    postReplicate(*b);
    b->rpc_local_setSecondary();
    move(b).angleMode(Navigator::ANGLE_FACE_MOTION);
    return b;
}

// Place j of a queue: the same sequence in every queue, stronger enemies in
// the second variant, and four empty coin shells at the back.
Enemy* member(int32_t variant, int32_t j)
{
    // The fixed places are settled first, so the band arithmetic below sees only j = 0 to 2, 4 to
    // 6 and 8 to 10.
    if (j == 3)
        return barrier<BarrierA1>();
    if (j == 7)
        return barrier<BarrierA2>();
    if (j == 11)
        return barrier<BarrierA3>();
    if (j >= 12) {
        auto* shell = registered<EggshellCoin>();
        shell->rpc_local_construct(SHELL_SCALE, int32_t(0));
        postReplicate(*shell);
        return shell;
    }
    // Three enemies share each band, and the variant shifts every band up by its own number: j = 5
    // is band 1, a striped gromlet, in variant 0 and band 2, a metal one, in variant 1. Saucers
    // need band 3 or more, which variant 0 never reaches because j / 4 is at most 2 here.
    const int band = j / 4 + variant;
    if (band == 0)
        return built<Chick>();
    if (band == 1)
        return gromlet(Gromlet::STYLE_STRIPES, STRIPED_FRAME);
    if (band == 2)
        return gromlet(Gromlet::STYLE_METAL, j);
    auto* saucer = built<UfoSaucerGromlet>();
    move(saucer).angleMode(Navigator::ANGLE_BANK_QUARTER);
    return saucer;
}

}  // namespace

WaveVendingRows::WaveVendingRows()
{
    titleTextId = int32_t(TextId::WAVEVENDINGROWS);
    bCleanSweepEligible = true;
}

void WaveVendingRows::local_createWave()
{
    EnemyAnchor* anchor = vending::spawnSwayingAnchor(
        {.halfWidth = 25, .angleMode = Navigator::ANGLE_BANK_SIXTEENTH, .releaseCount = 1});
    const PlayRect field = playRect();
    const float w2 = 0.5f * field.width();
    const float h = field.height();
    for (int32_t k = 0; k < QUEUES; ++k) {
        // Even queues get s = -1 and wait beyond the left edge at heading 0; odd ones get s = 1
        // and wait on the right at heading pi.
        const float s = k % 2 == 0 ? -1.0f : 1.0f;
        // Heights fall evenly from 0.4 h for k = 0 through 0.3 h for k = 1 to 0 for k = 4.
        const float y = 0.4f * h * (1 - float(k) / float(QUEUES - 1));
        // The front lies on the side opposite the entry; the heading points
        // up along either direction.
        SharedPath* path = sharedPath({.style = BezierPath::STYLE_CHORDS, .headingOffset = PI_F - s * PI_F / 2},
                                      {{-FRONT * s * w2, y, 1, 0}, {BACK * s * w2, y, 1, 0}});
        auto* queue = spawn<GroupFirstN>(inEnemyList(), IN_LINE);
        std::array<Enemy*, MEMBERS> members{};
        for (int32_t j = 0; j < MEMBERS; ++j)
            members[size_t(j)] = member(variant, j);
        const VendingStack line = {.anchor = anchor,
                                   .group = queue,
                                   .path = path,
                                   .count = IN_LINE,
                                   .blendRate = BLEND_RATE,
                                   .holdSeconds = HOLD_SECONDS};
        for (Enemy* m : members) {
            place(*m, inGroup(queue));
            // Waits just beyond the side edge, facing into the field.
            Mover mover = move(m);
            mover.repeat(3).jumpTo(ENTRY * w2 * s, y, (s + 1) * PI_F / 2).wait(ENTRY_WAIT);
            vending::appendPlaces(mover, line);
        }
    }
}
