/*
 * Gives each wall its own GroupDelay and fills it with an arc of barriers, then adds a gromlet to
 * the last wall's group. The table drives the whole layout, and its order matters because the
 * gromlet joins whichever group was made last.
 */
#include "game/waves/WaveBarrierIntroduction.h"

#include "engine/base/Angles.h"
#include "engine/base/TextId.h"
#include "game/enemies/Gromlet.h"
#include "game/waves/BarrierArc.h"
#include "game/enemies/FormationScript.h"

#include <array>

OXA_REGISTER_CLASS_ID(WaveBarrierIntroduction, 0x4B30DE1C, Wave);
OXA_REGISTER_NAMED_RPC(WaveBarrierIntroduction, local_createWave);

using namespace formation;

namespace {


// One row of the wall table: when its releases start, how many barriers it has, and the shape and
// direction of its arc.
struct Wall {
    double initialDelay;
    int32_t count;
    // Below the outermost wall's radius of 1.25 field heights.
    float radiusStep;
    float halfSpread;
    bool bLeftToRight;
};

// Three walls starting 0.1 s apart share this interval, so their releases interleave: 0.0, 0.1,
// 0.2, then 0.3 for the first wall again.
constexpr double BARRIER_INTERVAL = 0.3;
constexpr std::array<Wall, 3> WALLS = {{
    {0.0, 10, 0, 0.175f * PI, true},
    {0.1, 9, 50, 0.1625f * PI, false},
    {0.2, 8, 100, 0.15f * PI, true},
}};

constexpr WanderSpec GROMLET_WANDER = {
    .speed = 200, .left = -0.8f, .top = 0.8f, .right = 0.8f, .bottom = 0.0f, .tangentLength = 200};

}  // namespace

WaveBarrierIntroduction::WaveBarrierIntroduction()
{
    titleTextId = int32_t(TextId::WAVEBARRIERINTRODUCTION);
    bCleanSweepEligible = true;
}

void WaveBarrierIntroduction::local_createWave()
{
    const float h = playRect().height();
    // Non-null after the loop because WALLS is not empty.
    GroupDelay* last = nullptr;
    for (const Wall& wall : WALLS) {
        last = spawn<GroupDelay>(inEnemyList(), wall.initialDelay, BARRIER_INTERVAL, BARRIER_INTERVAL);
        barrierarc::spawn<BarrierA1>(
            {.count = wall.count, .radius = 1.25f * h - wall.radiusStep, .halfSpread = wall.halfSpread,
             .bLeftToRight = wall.bLeftToRight},
            *last);
    }
    // The last to come, after the innermost wall's barriers.
    auto* gromlet = spawn<Gromlet>(inGroup(last));
    // As ninth member of a group that starts at 0.2 s, the gromlet is due at about 0.2 + 8 * 0.3 =
    // 2.6 s.
    gromlet->rpc_local_setLookMode(int32_t(Gromlet::LOOK_AROUND));
    gromlet->rpc_local_setSkinStyle(int32_t(Gromlet::STYLE_STRIPES), int32_t(8));
    const Vec3 entry = barrierarc::start();
    move(gromlet)
        .angleMode(Navigator::ANGLE_BANK_HALF)
        .repeat(2)
        .jumpTo(entry.x, entry.y, -PI / 2)
        .wander(GROMLET_WANDER);
}
