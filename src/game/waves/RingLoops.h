#pragma once

#include "game/core/Wave.h"
#include "game/enemies/Barrier.h"
#include "game/enemies/FormationScript.h"

#include <vector>

// What the ring and circuit waves share: the wide view some of them open,
// the closed loops their riders circle, and barriers that ride along as
// obstacles.
namespace ringloops {

constexpr float WIDE_ZOOM = 1.5f;

// The banner, then a view half as large again; the controller reads the
// zoom right after this body, so it is set here and never later.
void openWideView(Wave& wave);

// A closed loop through four points, counter-clockwise from the right: the
// tangents at the side points are vertical, those at the top and bottom
// horizontal, each of its own length.
std::vector<formation::PathPoint> ellipse(float cx, float cy, float rx, float ry, float sideTangent,
                                          float topTangent);
// A circle round the origin whose tangents are half its radius.
std::vector<formation::PathPoint> circle(float radius);
// The four corners of a rectangle, counter-clockwise from the upper right,
// with tangents that cut the corners diagonally.
std::vector<formation::PathPoint> rectangle(float cx, float cy, float hx, float hy, float tangent);

// A barrier that keeps no wave running: it goes two seconds after the last
// primary enemy.
template <class T>
T* spawnObstacle(float bend, float rotOffset)
{
    T* barrier = formation::registered<T>();
    barrier->rpc_local_construct(static_cast<OxaBase*>(nullptr), 1.0f, 1.0f, bend, rotOffset);
    formation::postReplicate(*barrier);
    barrier->rpc_local_setSecondary();
    formation::place(*barrier, formation::inEnemyList());
    return barrier;
}

}  // namespace ringloops
