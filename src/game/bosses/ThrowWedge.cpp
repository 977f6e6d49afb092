/*
 * Tests a player's ship against a wedge, or draws that wedge; both functions must keep the same
 * edges, aim and aim + side * width.
 */
#include "game/bosses/ThrowWedge.h"

#include "game/core/CollisionCircle.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/effects/DebugLines.h"

#include <cmath>

namespace throwWedge {

bool holdsShip(const PlayerInfo* player, const Vec3& from, float aim, float side, float width)
{
    const PlayerObject* ship = player ? player->getShip() : nullptr;
    const CollisionCircle* circle = ship ? ship->getHitCircle() : nullptr;
    if (!circle)
        return false;
    // beamHit opens evenly about its angle, so that is shifted half a width: aim 1.0, side -1 and
    // width 0.2 give a middle of 0.9 and edges at 0.8 and 1.0.
    return circle->beamHit(from, aim + side * width / 2, width, true);
}

void draw(const Vec3& from, float aim, float side, float width)
{
    constexpr float REACH = 1000;
    constexpr uint32_t WEDGE_TINT = 0xFFFF00FF;
    const Vec3 edge = from + Vec3{std::cos(aim), std::sin(aim), 0} * REACH;
    const float far = aim + side * width;
    const Vec3 other = from + Vec3{std::cos(far), std::sin(far), 0} * REACH;
    drawDebugLines({debugVertex(from, WEDGE_TINT), debugVertex(edge, WEDGE_TINT), debugVertex(edge, WEDGE_TINT),
                    debugVertex(other, WEDGE_TINT), debugVertex(other, WEDGE_TINT), debugVertex(from, WEDGE_TINT)});
}

}  // namespace throwWedge
