#pragma once

#include "game/enemies/Enemy.h"

// The square dancing waves share one floor: a checkerboard grid of small
// squares, each with its dancers on its corners. Every dancer flies in
// along a short curve to its square's slot and from then on steps from
// corner to corner for good, pausing on each; squares of one colour turn
// clockwise, the others counter-clockwise.
namespace squaredance {

// Where the dancers come from: beyond the left or right edge at mid height
// (the side by the square's colour), or above the top edge, twice as far
// out as their slot.
enum class Entry { FROM_SIDES, FROM_ABOVE };

struct Floor {
    int columns;
    int rows;
    // The slots' span, in world units, or in halves of the play field when
    // bFieldScaled is set.
    float left;
    float width;
    float top;
    float height;
    bool bFieldScaled;
    int dancersPerSquare;
    // Half-diagonal of the dance square, clockwise and counter-clockwise.
    float clockwiseRadius;
    float counterRadius;
    Entry entry;
    // Path parameter per second of the entry curve, and when it is cut off.
    float entryRate;
    double entryLifetime;
};

// -1 (clockwise, from the left) where column plus row is even, +1 elsewhere.
inline int side(int column, int row)
{
    return (column + row) % 2 == 0 ? -1 : 1;
}

// Makes dancer k of the square at the column and row, in the enemy list,
// with its look and angle mode set; the floor gives it its steps.
using DancerMaker = Enemy* (*)(int column, int row, int dancer);

// The whole floor, columns outside, rows inside, then the dancers of a
// square.
void fill(const Floor& floor, DancerMaker makeDancer);

}  // namespace squaredance
