/*
 * Sorts circles into square cells so that a query looks only at those near a place. The build
 * lists each circle in the cells its bounding box touches; a query gathers candidates from the
 * cells, and pointHits and sweepHits weed them with the circles' exact tests. Results are indices
 * into the list given to build. The circles must outlive the grid's use, and one that moves after
 * the build stays filed under its old cells.
 */
#include "game/core/CollisionGrid.h"

#include "game/core/CollisionCircle.h"

#include <algorithm>
#include <cmath>

namespace {

// The cell of count along one side that a distance in cells falls in; one
// beyond either end, or no number at all, falls in the nearer end's cell
// (a host may place an object anywhere).
int cellAlong(float cells, int count)
{
    const float cell = std::floor(cells);
    // NaN fails the comparison and so takes cell 0; the upper end is compared as a float because
    // casting a huge value to int is undefined.
    if (!(cell > 0))
        return 0;
    return cell < float(count - 1) ? int(cell) : count - 1;
}

struct Box {
    float minX;
    float minY;
    float maxX;
    float maxY;
};

Box boundsOf(const CollisionCircle& circle)
{
    const float r = circle.worldRadius;
    return {circle.centre.x - r, circle.centre.y - r, circle.centre.x + r, circle.centre.y + r};
}

}  // namespace

void CollisionGrid::build(const std::vector<CollisionCircle*>& list)
{
    circles = list;
    Box extent{0, 0, 0, 0};
    float diameters = 0;
    int counted = 0;
    for (const CollisionCircle* circle : circles) {
        if (!circle)
            continue;
        const Box box = boundsOf(*circle);
        // The first box replaces the zero extent, which would otherwise pull the world's origin
        // into the grid.
        if (counted == 0)
            extent = box;
        extent = {std::min(extent.minX, box.minX), std::min(extent.minY, box.minY), std::max(extent.maxX, box.maxX),
                  std::max(extent.maxY, box.maxY)};
        diameters += 2 * circle->worldRadius;
        ++counted;
    }
    // Cells about twice the average circle keep most circles in one to four
    // cells; the cap bounds the grid for a few huge or far-flung circles.
    const float width = std::max(extent.maxX - extent.minX, 1.0f);
    const float height = std::max(extent.maxY - extent.minY, 1.0f);
    // Radii 5 and 15 sum to diameters of 40, so a cell is 2 * 40 / 2 = 40 wide; unless the cap
    // widens it, a width of 100 then gets int(2.5) + 1 = 3 columns.
    float cell = counted ? std::max(2 * diameters / float(counted), 1.0f) : 1.0f;
    cell = std::max({cell, width / MAX_CELLS_PER_SIDE, height / MAX_CELLS_PER_SIDE});
    originX = extent.minX;
    originY = extent.minY;
    inverseCell = 1 / cell;
    columns = cellAlong(width * inverseCell, MAX_CELLS_PER_SIDE) + 1;
    rows = cellAlong(height * inverseCell, MAX_CELLS_PER_SIDE) + 1;

    // Counting sort of the circles into their cells, in list order.
    cellStart.assign(size_t(columns * rows + 1), 0);
    auto forEachCell = [this](auto visit) {
        for (size_t i = 0; i < circles.size(); ++i) {
            if (!circles[i])
                continue;
            const Box box = boundsOf(*circles[i]);
            for (int y = cellY(box.minY); y <= cellY(box.maxY); ++y)
                for (int x = cellX(box.minX); x <= cellX(box.maxX); ++x)
                    visit(y * columns + x, int(i));
        }
    };
    // Counts go one slot up so that the running sum turns them into starts: counts of 2, 0 and 3
    // become 0, 2, 2, 5, and a cell's members end where the next cell's begin.
    forEachCell([this](int c, int) { ++cellStart[size_t(c) + 1]; });
    for (size_t c = 1; c < cellStart.size(); ++c)
        cellStart[c] += cellStart[c - 1];
    members.resize(size_t(cellStart.back()));
    std::vector<int> fill(cellStart.begin(), cellStart.end() - 1);
    forEachCell([this, &fill](int c, int i) { members[size_t(fill[size_t(c)]++)] = i; });
    seenInQuery.assign(circles.size(), 0);
    queryStamp = 0;
}

int CollisionGrid::cellX(float x) const
{
    return cellAlong((x - originX) * inverseCell, columns);
}

int CollisionGrid::cellY(float y) const
{
    return cellAlong((y - originY) * inverseCell, rows);
}

void CollisionGrid::query(float minX, float minY, float maxX, float maxY, std::vector<int>& out)
{
    out.clear();
    if (columns == 0)
        return;
    // A fresh stamp per query spares clearing the marks each time; on wrapping to 0, the mark of
    // an unseen circle, they are cleared once.
    if (++queryStamp == 0) {
        std::fill(seenInQuery.begin(), seenInQuery.end(), 0);
        queryStamp = 1;
    }
    for (int y = cellY(minY); y <= cellY(maxY); ++y) {
        for (int x = cellX(minX); x <= cellX(maxX); ++x) {
            const int c = y * columns + x;
            for (int m = cellStart[size_t(c)]; m < cellStart[size_t(c) + 1]; ++m) {
                const int i = members[size_t(m)];
                if (seenInQuery[size_t(i)] != queryStamp) {
                    seenInQuery[size_t(i)] = queryStamp;
                    out.push_back(i);
                }
            }
        }
    }
    // Restores list order, so that results do not depend on the cell layout.
    std::sort(out.begin(), out.end());
}

void CollisionGrid::querySweep(const CollisionCircle& mover, std::vector<int>& out)
{
    const float r = mover.worldRadius;
    query(std::min(mover.centre.x, mover.prevCentre.x) - r, std::min(mover.centre.y, mover.prevCentre.y) - r,
          std::max(mover.centre.x, mover.prevCentre.x) + r, std::max(mover.centre.y, mover.prevCentre.y) + r, out);
}

void CollisionGrid::pointHits(const Vec3& point, float extraRadius, std::vector<int>& out)
{
    queryPoint(point.x, point.y, extraRadius, out);
    // Null entries were never filed in a cell, so each index leads to a circle.
    std::erase_if(out, [&](int i) { return !circles[size_t(i)]->containsPoint(point, extraRadius); });
}

void CollisionGrid::sweepHits(const CollisionCircle& mover, std::vector<int>& out)
{
    querySweep(mover, out);
    // A mover that is itself in the list can be among its own hits.
    std::erase_if(out, [&](int i) { return !mover.sweepHitsCircle(*circles[size_t(i)]); });
}
