/*
 * Spaces the barriers evenly by angle along the arc and flies each in on a Bezier curve that
 * leaves heading straight down and arrives heading outward from the arc's centre.
 */
#include "game/waves/BarrierArc.h"

#include "game/core/Navigator.h"

#include <cmath>
#include <numbers>

namespace barrierarc {

namespace {

constexpr float FLIGHT_RATE = 0.5f;
constexpr float TANGENT = 200;
constexpr float DOWN = 1.5f * std::numbers::pi_v<float>;

}  // namespace

Vec3 centre()
{
    return {0, formation::playRect().height(), 0};
}

Vec3 start()
{
    return {0, 0.5f * 1.15f * formation::playRect().height(), 0};
}

void flyToSlot(Barrier& barrier, const BarrierArc& arc, int32_t i, GroupDelay& group)
{
    // Runs from -1 to 1, so count must be at least 2: with five barriers, slots 0, 2 and 4 give
    // -1, 0 and 1, the left end, the bottom and the right end when bLeftToRight is set.
    const float share = 2 * float(i) / float(arc.count - 1) - 1;
    const float a = DOWN + arc.halfSpread * (arc.bLeftToRight ? share : -share);
    const Vec3 from = start();
    const Vec3 c = centre();
    barrier.rpc_local_setSecondary();
    // Lying across its flight, a barrier ends up lying along the arc.
    formation::move(&barrier)
        .angleMode(Navigator::ANGLE_FACE_MOTION)
        .bezier({.rate = FLIGHT_RATE},
                {{from.x, from.y, 0, -TANGENT},
                 {c.x + arc.radius * std::cos(a), c.y + arc.radius * std::sin(a), TANGENT * std::cos(a),
                  TANGENT * std::sin(a)}});
    group.rpc_local_addMember(&barrier);
}

}  // namespace barrierarc
