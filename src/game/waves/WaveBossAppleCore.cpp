#include "game/waves/WaveBossAppleCore.h"

#include "engine/base/Angles.h"
#include "engine/base/InterpolationCurve.h"
#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/bosses/BossAppleCore.h"
#include "game/enemies/Barrier.h"
#include "game/enemies/FormationScript.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(WaveBossAppleCore, 0x35F4E605, Wave);
OXA_REGISTER_NAMED_RPC(WaveBossAppleCore, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveBossAppleCore, local_createWave);

using namespace formation;

namespace {

constexpr float ZOOM = 2.0f;
constexpr float VIEW_ANGLE = 0.0f;

// The carrier: from three half widths out to just inside the +x edge,
// easing out over ten seconds.
constexpr float ENTRY_X = 3.0f;
constexpr float REST_INSET = 50.0f;
constexpr Fade GLIDE{CURVE_QUADRATIC_OUT, 0.1f};

// The rings shrink from 1.5 half widths facing -x only to a full circle of
// 0.125 round the core, each with eight points and a barrier per 100 units
// of arc at zoom 1.
constexpr float OUTER_RADIUS = 1.5f;
constexpr float RADIUS_STEP = 1.375f;
constexpr int POINTS_PER_RING = 8;
constexpr float TANGENT_DIVISOR = 2.5f;
constexpr float BARRIER_SPACING = 100.0f;
constexpr float PATH_SPEED = 0.1f;
constexpr float BARRIER_ANGLE = -PI / 2;

// The barrier classes along a ring, from its start.
enum BarrierKind { A1, A2, A3, CORE };
constexpr BarrierKind SEQUENCE[] = {A1, A2, A3, CORE, A3, A2};

template <class T>
Barrier* makeBarrier(float scale, float bend)
{
    return construct<T>(static_cast<OxaBase*>(nullptr), 1.0f, scale, bend, BARRIER_ANGLE);
}

Barrier* makeBarrier(BarrierKind kind, float scale, float bend)
{
    switch (kind) {
    case A2:
        return makeBarrier<BarrierA2>(scale, bend);
    case A3:
        return makeBarrier<BarrierA3>(scale, bend);
    case CORE:
        return makeBarrier<BarrierAppleCore>(scale, bend);
    default:
        return makeBarrier<BarrierA1>(scale, bend);
    }
}

}  // namespace

WaveBossAppleCore::WaveBossAppleCore()
{
    bCleanSweepEligible = true;
    titleTextId = int32_t(TextId::WAVEBOSSAPPLECORE);
}

void WaveBossAppleCore::local_preCreateWave()
{
    bBossWave = true;
    Wave::local_preCreateWave();
    viewAngle = VIEW_ANGLE;
    zoom = ZOOM;
}

WaveBossAppleCore::Ring WaveBossAppleCore::ring(int i)
{
    const float u = float(i) / float(RINGS - 1);
    const float span = PI / 2 + 3 * PI / 2 * u;
    const float radius = OUTER_RADIUS - RADIUS_STEP * u;
    // The count is the same at any zoom: the half width grows with it.
    const int barriers = int(4 * radius * span);
    return {radius, 3 * PI / 4 * (1 - u), span, barriers};
}

// Every peer lays out the same rings without a random draw.
void WaveBossAppleCore::local_createWave()
{
    const float hw = playRect().halfWidth();
    auto* carrier = spawn<EnemyGroup>(inEnemyList());
    move(carrier).jumpTo(ENTRY_X * hw, 0, 0).point(hw - REST_INSET * zoom, 0, 0, {.fade = GLIDE});
    for (int i = 0; i < RINGS; ++i) {
        const float u = float(i) / float(RINGS - 1);
        const Ring shape = ring(i);
        const float r = shape.radius * hw;
        const float tangent = r * shape.arcSpan / float(POINTS_PER_RING - 1) / TANGENT_DIVISOR;
        std::vector<PathPoint> points;
        for (int j = 0; j < POINTS_PER_RING; ++j) {
            const float theta = shape.arcStart + shape.arcSpan * float(j) / float(POINTS_PER_RING - 1);
            points.push_back({r * std::cos(theta), r * std::sin(theta), tangent * std::cos(theta + PI / 2),
                              tangent * std::sin(theta + PI / 2)});
        }
        const float turn = i % 2 == 0 ? 1.0f : -1.0f;
        SharedPath* path = sharedPath({.speed = PATH_SPEED * turn, .end = PathEnd::LOOPING}, points);
        const int n = int(r * shape.arcSpan / (zoom * BARRIER_SPACING));
        const float scale = (0.75f + 0.25f * u) * zoom;
        const float bend = PI / 16 + 7 * PI / 16 * u * u;
        for (int k = 0; k < n; ++k) {
            Barrier* barrier = makeBarrier(SEQUENCE[k % std::size(SEQUENCE)], scale, bend);
            place(*barrier, inGroup(carrier));
            barrier->rpc_local_setSecondary();
            move(barrier).follow(path, float(k) / float(n), {.attach = carrier});
        }
    }
    auto* core = spawn<BossAppleCore>(inGroup(carrier));
    move(core).jumpTo(0, 0, 0, carrier);
}
