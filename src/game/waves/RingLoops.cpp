/*
 * Opens the wide view and lists the points of closed loops, each as a position followed by its
 * tangent, which points the way the rider travels.
 */
#include "game/waves/RingLoops.h"

namespace ringloops {

using formation::PathPoint;

void openWideView(Wave& wave)
{
    wave.Wave::local_preCreateWave();
    wave.zoom = WIDE_ZOOM;
}

std::vector<PathPoint> ellipse(float cx, float cy, float rx, float ry, float sideTangent, float topTangent)
{
    return {{cx + rx, cy, 0, sideTangent},
            {cx, cy + ry, -topTangent, 0},
            {cx - rx, cy, 0, -sideTangent},
            {cx, cy - ry, topTangent, 0}};
}

std::vector<PathPoint> circle(float radius)
{
    // A radius of 100 gives tangents of length 50 at all four points.
    return ellipse(0, 0, radius, radius, radius / 2, radius / 2);
}

std::vector<PathPoint> rectangle(float cx, float cy, float hx, float hy, float tangent)
{
    // The upper right corner is passed heading up and left, the next one heading down and left.
    return {{cx + hx, cy + hy, -tangent, tangent},
            {cx - hx, cy + hy, -tangent, -tangent},
            {cx - hx, cy - hy, tangent, -tangent},
            {cx + hx, cy - hy, tangent, tangent}};
}

}  // namespace ringloops
