/*
 * Picks one drift direction for the whole wave, then draws a size, speed and entry point for each
 * shell and queues it in a delay group. The size class ties the parts together: it is the row in
 * SIZES and also selects the creature that hatchlingOf puts inside. Entry points end up on or
 * beyond the edge of a field grown by a margin, so shells come in from outside the view. The draws
 * share one random stream, so adding or reordering one changes what later shells get.
 */
#include "game/waves/WaveEggshells.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Eggshell.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/UfoSaucer.h"
#include "game/records/GameUtil.h"
#include "game/waves/HatchingShell.h"

#include <algorithm>
#include <cmath>

OXA_REGISTER_CLASS_ID(WaveEggshells, 0x16F368D1, Wave);
OXA_REGISTER_NAMED_RPC(WaveEggshells, local_createWave);

using namespace formation;

namespace {

// Up to this far either side of straight down the view.
constexpr float DRIFT_SPREAD = PI_F / 4;
constexpr double RELEASE_INTERVAL = 1.0;
// Beyond the field's edges, at zoom 1.
constexpr float MARGIN = 50;
// The entry line's reach is measured off this turn from straight back.
constexpr float REACH_TURN = 2.0f;
constexpr int32_t GROMLET_FRAME = 8;

struct SizeClass {
    float scale;
    float speed;
    float speedRange;
    int32_t floatingCoin;
};
// Scales are drawn up to 0.1 above the least.
constexpr float SCALE_RANGE = 0.1f;
// The row number is the result of sizeClassOf, so a new row needs a change there and in
// hatchlingOf. The steps of 0.2 between scales exceed SCALE_RANGE, which keeps the classes from
// overlapping in size.
constexpr SizeClass SIZES[] = {
    {0.5f, 50, 15, 1},
    {0.7f, 65, 15, 2},
    {0.9f, 80, 20, 3},
};

using hatching::HATCHED_WANDER;

bool inside(const Vec3& q, const BoundsRect& bounds)
{
    // y points up, so y0 is the top and y1 the bottom. The left and top edges count as inside, the
    // right and bottom ones do not.
    return bounds.x0 <= q.x && q.x < bounds.x1 && bounds.y1 < q.y && q.y <= bounds.y0;
}

}  // namespace

WaveEggshells::WaveEggshells()
{
    titleTextId = int32_t(TextId::WAVEEGGSHELLS);
}

int32_t WaveEggshells::sizeClassOf(float r)
{
    // Squaring favours low classes: r below about 0.577 gives 0, below about 0.816 gives 1, the
    // rest 2, or roughly 58, 24 and 18 percent. For r = 0.7, 3 * 0.49 = 1.47 gives class 1. The
    // cap keeps r = 1 from yielding 3, which is past the end of SIZES.
    return std::min(int32_t(3 * r * r), int32_t(2));
}

void WaveEggshells::local_createWave()
{
    NetRandom& random = THEROLE->netRandom;
    const float theta = viewAngle + PI_F + (random.getF(2 * DRIFT_SPREAD) - DRIFT_SPREAD);
    auto* group = spawn<GroupDelay>(inEnemyList(), 0.0, RELEASE_INTERVAL, RELEASE_INTERVAL);

    const PlayRect field = playRect();
    const BoundsRect bounds{field.left, field.top, field.right, field.bottom};
    const float m = MARGIN * zoom;
    const BoundsRect grown{field.left - m, field.top + m, field.right + m, field.bottom - m};
    // Distance from the centre to the edge of the field in that single direction, used as half the
    // length of the entry line.
    const float reach = rayToBoundsEdge(0, 0, 0, theta + PI_F + REACH_TURN, bounds).length();
    const float perp = theta + PI_F / 2;
    const float acrossX = std::cos(perp);
    const float acrossY = std::sin(perp);

    for (int32_t i = 0; i < SHELLS; ++i) {
        const int32_t sizeClass = sizeClassOf(random.getF(1.0f));
        const SizeClass& size = SIZES[sizeClass];
        const float scale = size.scale + random.getF(SCALE_RANGE);
        const float speed = size.speed + random.getF(size.speedRange);
        // On the line across the drift through the centre; a point within
        // the grown field is moved back against the drift to its edge.
        const float o = -reach + random.getF(2 * reach);
        // o runs from -reach to reach along the line at right angles to the drift.
        Vec3 q{o * acrossX, o * acrossY, 0};
        if (inside(q, grown))
            q = rayToBoundsEdge(q.x, q.y, 0, theta + PI_F, grown);

        auto* shell = spawn<Eggshell>(inGroup(group), scale, size.floatingCoin);
        // Moving the start back along the drift does not change the shell's track: it still passes
        // through the point first drawn.
        move(shell).jumpTo(q.x, q.y, theta).velocity(speed * std::cos(theta), speed * std::sin(theta), true);
        hatchlingOf(sizeClass, *shell);
    }
}

void WaveEggshells::hatchlingOf(int32_t sizeClass, Eggshell& shell)
{
    Enemy* creature = nullptr;
    if (sizeClass == 0) {
        creature = construct<Chick>();
        move(creature).angleMode(Navigator::ANGLE_BANK_HALF);
    } else if (sizeClass == 1) {
        auto* gromlet = construct<Gromlet>();
        gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
        gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, GROMLET_FRAME);
        move(gromlet).angleMode(Navigator::ANGLE_BANK_HALF);
        creature = gromlet;
    } else {
        creature = construct<UfoSaucerChick>();
        move(creature).angleMode(Navigator::ANGLE_BANK_QUARTER);
    }
    // The creature is constructed but put in no list here; the shell receives it. Its wander is
    // set below for all three kinds, while the banking differs by kind.
    shell.rpc_local_setHeldEnemy(creature);
    move(creature).repeat(2).wander(HATCHED_WANDER);
}
