#include "game/waves/SquareDance.h"

#include "engine/base/InterpolationCurve.h"
#include "game/enemies/FormationScript.h"
#include "game/records/GameUtil.h"

#include <cmath>

namespace squaredance {

using namespace formation;

namespace {

constexpr struct {
    float entryTangent;
    // How far beyond the edge a side entry starts, in field widths, and how
    // high above the middle a top entry starts, in half heights.
    float sideStart;
    float topStart;
    float aboveSpread;
    float firstCorner;
    Fade glide;
    double glideSeconds;
    double holdSeconds;
    float facing;
} STEPS = {
    .entryTangent = 100,
    .sideStart = 0.55f,
    .topStart = 1.15f,
    .aboveSpread = 2,
    .firstCorner = 3 * PI_F / 4,
    .glide = {CURVE_SINE_IN_OUT, 2.0f},
    .glideSeconds = 0.5,
    .holdSeconds = 0.5,
    .facing = PI_F / 2,
};

struct Slot {
    float x;
    float y;
};

Slot slotOf(const Floor& floor, const PlayRect& field, int column, int row)
{
    const float scaleX = floor.bFieldScaled ? field.right : 1.0f;
    const float scaleY = floor.bFieldScaled ? field.top : 1.0f;
    return {scaleX * (floor.left + floor.width * float(column) / float(floor.columns - 1)),
            scaleY * (floor.top - floor.height * float(row) / float(floor.rows - 1))};
}

Slot entryOf(const Floor& floor, const PlayRect& field, const Slot& slot, int s)
{
    if (floor.entry == Entry::FROM_SIDES)
        return {float(s) * STEPS.sideStart * field.width(), 0};
    return {STEPS.aboveSpread * slot.x, STEPS.topStart * field.top};
}

// The entry curve, cut short of the slot, then the four corners from the
// first one round in the square's direction, each glided to and held. The
// repeat count drops the entry curve once the first corner is reached and
// cycles the corners from then on.
void dance(Enemy* dancer, const Floor& floor, const Slot& from, const Slot& slot, int s, float firstCorner)
{
    const float radius = s < 0 ? floor.clockwiseRadius : floor.counterRadius;
    Mover steps = move(dancer);
    steps.repeat(2).bezier({.rate = floor.entryRate},
                           {{from.x, from.y, 0, -STEPS.entryTangent}, {slot.x, slot.y, 0, STEPS.entryTangent}},
                           {.lifetime = floor.entryLifetime});
    for (int j = 0; j < 4; ++j) {
        const float a = firstCorner + float(j * s) * PI_F / 2;
        steps.point(slot.x + radius * std::cos(a), slot.y + radius * std::sin(a), STEPS.facing,
                    {.fade = STEPS.glide, .lifetime = STEPS.glideSeconds});
        steps.wait(STEPS.holdSeconds);
    }
}

}  // namespace

void fill(const Floor& floor, DancerMaker makeDancer)
{
    const PlayRect field = playRect();
    for (int c = 0; c < floor.columns; ++c) {
        for (int r = 0; r < floor.rows; ++r) {
            const int s = side(c, r);
            const Slot slot = slotOf(floor, field, c, r);
            const Slot from = entryOf(floor, field, slot, s);
            for (int k = 0; k < floor.dancersPerSquare; ++k) {
                const float firstCorner = STEPS.firstCorner + float(k) * 2 * PI_F / float(floor.dancersPerSquare);
                dance(makeDancer(c, r, k), floor, from, slot, s, firstCorner);
            }
        }
    }
}

}  // namespace squaredance
