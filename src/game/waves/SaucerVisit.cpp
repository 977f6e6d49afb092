/*
 * Draws a saucer's speed and side, then queues its whole visit in one go: the glide in, the
 * attacks in list order, the glide out and the removal.
 */
#include "game/waves/SaucerVisit.h"

#include "engine/base/InterpolationCurve.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/Navigator.h"
#include "game/enemies/FormationScript.h"

namespace saucerVisit {

namespace {

constexpr float SLOWEST = 100;
constexpr float SPEED_RANGE = 100;
// Just beyond the side edges, in half widths.
constexpr float BEYOND_EDGE = 1.1f;

}  // namespace

Approach drawApproach()
{
    NetRandom& random = THEROLE->netRandom;
    const float speed = random.getF(SPEED_RANGE) + SLOWEST;
    // The draw of 0 or 1 becomes -1 or 1.
    const int32_t side = 2 * int32_t(random.getI(2)) - 1;
    return {speed, side};
}

void fly(UfoSaucer& saucer, const Approach& approach, const StopArea& area, const std::vector<Attack>& attacks)
{
    const formation::PlayRect field = formation::playRect();
    const float hw = field.halfWidth();
    const float hh = field.halfHeight();
    NetRandom& random = THEROLE->netRandom;
    formation::Mover route = formation::move(&saucer);
    route.angleMode(Navigator::ANGLE_NONE);
    // With a half height of 300, yFrom 0.2 and ySpan 0.5, the height falls between 60 and 210.
    const float y = area.yFrom * hh + random.getF(area.ySpan * hh);
    const float x = area.xFrom * hw + random.getF(area.xSpan * hw);
    // Mirrors the stop: an x of -200 stays at -200 for a saucer from the left and becomes 200 for
    // one from the right, near its own edge both times.
    const float s = float(approach.side);
    // It slows into its stop and speeds up out of it.
    route.jumpTo(-s * BEYOND_EDGE * hw, y, 0).line(approach.speed, s * x, y, CURVE_QUADRATIC_OUT);
    // With no attacks the saucer turns back as soon as it has arrived.
    for (const Attack& attack : attacks)
        route.attack(attack.kind, attack.seconds);
    route.line(approach.speed, -s * BEYOND_EDGE * hw, y, CURVE_QUADRATIC_IN).kill();
}

}  // namespace saucerVisit
