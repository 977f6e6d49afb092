/*
 * Builds the zigzag as two end points per row and sets a group moving along it. Members are placed
 * relative to that group, so a single route carries the whole block.
 */
#include "game/waves/MarchingBlock.h"

#include "engine/base/InterpolationCurve.h"

using namespace formation;

namespace marching {

namespace {

// The block slides from where it waits onto the march within a second.
constexpr Fade SLIDE_IN = {CURVE_LINEAR, 1.0f};

}  // namespace

SharedPath* zigzag(float top, int sweeps, float speed, PathEnd end)
{
    std::vector<PathPoint> points;
    for (int row = 0; row < sweeps; ++row) {
        const float y = top - STEP_DOWN * float(row);
        // A row starts at the x where the one before ended, which makes the step down vertical:
        // from top 200, row 0 ends at (100, 200) and row 1 starts at (100, 150).
        const float from = row % 2 == 0 ? -REACH : REACH;
        points.push_back({from, y, 0, 0});
        points.push_back({-from, y, 0, 0});
    }
    return sharedPath({.style = BezierPath::STYLE_CHORDS, .speed = speed, .end = end}, points);
}

EnemyGroup* block(SharedPath* march, float entryY, double lifetime)
{
    auto* group = spawn<EnemyGroup>(inEnemyList());
    move(group).angleMode(Navigator::ANGLE_NONE).jumpTo(-REACH, entryY, 0).follow(march, 0,
                                                                                {.fade = SLIDE_IN, .lifetime = lifetime});
    return group;
}

void standAt(Enemy& member, EnemyGroup& block, float x, float y)
{
    // Passing the block makes x and y offsets from its anchor, not field positions.
    move(&member).jumpTo(x, y, 0, &block);
}

}  // namespace marching
