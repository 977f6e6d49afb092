#pragma once

#include "engine/base/Vec3.h"

#include <cstdint>
#include <vector>

class CollisionCircle;

// The broad phase of the hit tests: a uniform grid over the bounding squares
// of a list of circles, rebuilt once per frame. A query returns the indexes
// of the circles whose squares touch a box, in list order, so that callers
// test them in the very order of a walk over the whole list and every peer
// finds the same first hit.
class CollisionGrid {
public:
    // The circles stay the caller's; null entries are skipped. The cell side
    // follows the circles' sizes.
    void build(const std::vector<CollisionCircle*>& list);
    // Indexes into the built list, ascending, of every circle whose bounding
    // square touches the box.
    void query(float minX, float minY, float maxX, float maxY, std::vector<int>& out);
    // The box around a point and an extra radius.
    void queryPoint(float x, float y, float extraRadius, std::vector<int>& out)
    {
        query(x - extraRadius, y - extraRadius, x + extraRadius, y + extraRadius, out);
    }
    // The box that a circle's way since the previous frame covers.
    void querySweep(const CollisionCircle& mover, std::vector<int>& out);

    // The narrow phase on top: the circles that contain the point grown by
    // the extra radius, and those that the mover's way touched; in list
    // order, as a walk over the whole list finds them.
    void pointHits(const Vec3& point, float extraRadius, std::vector<int>& out);
    void sweepHits(const CollisionCircle& mover, std::vector<int>& out);

private:
    static constexpr int MAX_CELLS_PER_SIDE = 64;

    int cellX(float x) const;
    int cellY(float y) const;

    std::vector<CollisionCircle*> circles;
    float originX = 0;
    float originY = 0;
    float inverseCell = 1;
    int columns = 0;
    int rows = 0;
    // The circles of cell c are members[cellStart[c] .. cellStart[c + 1]).
    std::vector<int> cellStart;
    std::vector<int> members;
    // A circle met in several cells of one query is listed once.
    std::vector<uint32_t> seenInQuery;
    uint32_t queryStamp = 0;
};
