/*
 * Builds a three-level formation: a grid anchor flies the closed loop, column anchors hang on the
 * grid, and gromlets dive to their rows within a column. Each level attaches to the one before, so
 * the parent has to be spawned first. Moving the grid therefore carries the whole block, while
 * each dive is scripted in its column's own frame.
 */
#include "game/waves/Wave01.h"

#include "game/enemies/EnemyAnchor.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/waves/SlotGrid.h"

OXA_REGISTER_CLASS_ID(Wave01, 0xD20E8054, Wave);
OXA_REGISTER_NAMED_RPC(Wave01, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(Wave01, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    float loopRate;
    float loopX;
    float loopTangent;
    int rows;
    float topRow;
    float rowSpan;
    float diveRate;
    float diveHeight;
    float diveTangent;
} FIGURE_EIGHT = {
    .loopRate = 0.125f,
    .loopX = 100,
    .loopTangent = 100,
    .rows = 4,
    .topRow = 220,
    .rowSpan = 200,
    .diveRate = 0.25f,
    .diveHeight = 1.15f,
    .diveTangent = 300,
};

}  // namespace

Wave01::Wave01() = default;

void Wave01::local_preCreateWave()
{
    Wave::local_preCreateWave();
    // Set after the base call, so this zoom is the one that stays.
    zoom = 1.0f;
}

// Both loop points leave downwards and arrive from above, so the closed
// loop crosses itself in the middle.
void Wave01::local_createWave()
{
    auto* grid = spawn<EnemyAnchor>(inEnemyList());
    move(grid)
        .angleMode(Navigator::ANGLE_BANK_SIXTEENTH)
        .repeat(1)
        .bezier({.rate = FIGURE_EIGHT.loopRate, .bClosed = true},
                {{FIGURE_EIGHT.loopX, 0, 0, -FIGURE_EIGHT.loopTangent},
                 {-FIGURE_EIGHT.loopX, 0, 0, -FIGURE_EIGHT.loopTangent}});
    for (int i = 0; i < slotgrid::COLUMNS; ++i) {
        const float x = slotgrid::fromLeft(i);
        auto* column = spawn<EnemyAnchor>(inEnemyList());
        move(column).angleMode(Navigator::ANGLE_FACE_MOTION).jumpTo(x, 0, 0, grid);
        for (int j = 0; j < FIGURE_EIGHT.rows; ++j) {
            // Four rows spread evenly over the span land at 220, about 153, about 87 and 20. The
            // divisor needs at least two rows.
            const float y = FIGURE_EIGHT.topRow - FIGURE_EIGHT.rowSpan * float(j) / float(FIGURE_EIGHT.rows - 1);
            auto* gromlet = spawn<Gromlet>(inEnemyList());
            // Column 2, row 3 gets 8 * 2 + 3 = 19. The numbers stay distinct as long as there are
            // no more than 8 rows.
            gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, 8 * i + j);
            gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
            // The start is 2 * x off a column that itself sits at x, so the outer columns sweep in
            // from about three times their final distance.
            move(gromlet)
                .angleMode(Navigator::ANGLE_BANK_HALF)
                .bezier({.rate = FIGURE_EIGHT.diveRate},
                        {{2 * x, playRect().height() * 0.5f * FIGURE_EIGHT.diveHeight + y, 0, -FIGURE_EIGHT.diveTangent},
                         {0, y, 0, FIGURE_EIGHT.diveTangent}},
                        {.attach = column});
        }
    }
}
