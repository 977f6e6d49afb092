/*
 * Fills a wide view with two grids of small closed circuits and sends two enemies round each
 * circuit. local_createWave runs fillGrid once per grid; that lays one path per cell and asks the
 * grid's spawn function for the riders, so the grids differ only in their constants and that
 * function. Five by five and four by four cells make 82 enemies: 48 chicks, 2 astronauts and 32
 * gromlets.
 */
#include "game/waves/WaveOverlappingSquares.h"

#include "engine/base/TextId.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/Chick.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/records/GameUtil.h"
#include "game/waves/RingLoops.h"

OXA_REGISTER_CLASS_ID(WaveOverlappingSquares, 0xDD5E4A3E, Wave);
OXA_REGISTER_NAMED_RPC(WaveOverlappingSquares, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveOverlappingSquares, local_createWave);

using namespace formation;

namespace {

// One grid of squares: its size, where its centres lie, how fast its squares
// turn (backwards runs clockwise) and how far above each centre's column
// its riders start.
struct Grid {
    int cells;
    float spanX;
    float firstY;
    float spanY;
    float speed;
    float entrySpread;
    // Where on the loop the first rider joins, in laps: with 0.125 the two riders join at 0.125
    // and 0.625.
    float firstOffset;
};

constexpr Grid CHICK_GRID = {5, 500, 350, 500, 0.1f, 2, 0};
// The first centre, (-188, 288), lies 62 in and 62 down from the chick grid's (-250, 350), about
// half its step of 125. Changing the span or firstY of one grid alone upsets this interleaving.
constexpr Grid GROMLET_GRID = {4, 376, 288, 376, -0.1f, 3, 0.125f};

constexpr struct {
    float halfSide;
    float cornerTangent;
    int ridersPerSquare;
    Fade flyIn;
    float entryHeight;
    int32_t firstFrame;
    int32_t frameStep;
} SQUARES = {
    .halfSide = 50,
    .cornerTangent = 25,
    .ridersPerSquare = 2,
    .flyIn = {CURVE_QUADRATIC_OUT, 0.2f},
    .entryHeight = 1.15f,
    .firstFrame = 11,
    .frameStep = 24,
};

Enemy* spawnChickRider(int p, int q, int)
{
    // Integer division gives index 2 of 0 to 4; an even cell count would have no true middle.
    const int middle = CHICK_GRID.cells / 2;
    if (p == middle && q == middle)
        return spawn<Astronaut>(inEnemyList());
    return spawn<Chick>(inEnemyList());
}

Enemy* spawnGromletRider(int, int, int k)
{
    auto* gromlet = spawn<Gromlet>(inEnemyList());
    // The two riders of a square get frames 11 and 35.
    gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, SQUARES.firstFrame + SQUARES.frameStep * k);
    gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
    return gromlet;
}

// Each cell's square, then its two riders, half a lap apart; columns
// outside, rows inside.
void fillGrid(const Grid& grid, Enemy* (*spawnRider)(int, int, int), float entryY)
{
    // Centres are spread over cells - 1 gaps, so a grid needs at least two cells; a single one
    // would divide by zero.
    const float last = float(grid.cells - 1);
    for (int p = 0; p < grid.cells; ++p) {
        for (int q = 0; q < grid.cells; ++q) {
            const float cx = grid.spanX * float(p) / last - grid.spanX / 2;
            const float cy = grid.firstY - grid.spanY * float(q) / last;
            // Built outside the rider loop, so both riders of a cell follow the same path.
            SharedPath* square = sharedPath(
                {.style = BezierPath::STYLE_CHORDS_BEZIER_HEADINGS, .speed = grid.speed, .end = PathEnd::CLOSED},
                ringloops::rectangle(cx, cy, SQUARES.halfSide, SQUARES.halfSide, SQUARES.cornerTangent));
            for (int k = 0; k < SQUARES.ridersPerSquare; ++k) {
                // The start depends on the column but not the row: all chicks of the column at x =
                // -250 set out from x = -500 and fan in to their squares.
                move(spawnRider(p, q, k))
                    .angleMode(Navigator::ANGLE_BANK_HALF)
                    .jumpTo(grid.entrySpread * cx, entryY, PI_F / 2)
                    .follow(square, grid.firstOffset + float(k) / float(SQUARES.ridersPerSquare),
                            {.fade = SQUARES.flyIn});
            }
        }
    }
}

}  // namespace

WaveOverlappingSquares::WaveOverlappingSquares()
{
    titleTextId = int32_t(TextId::WAVEOVERLAPPINGSQUARES);
}

void WaveOverlappingSquares::local_preCreateWave()
{
    ringloops::openWideView(*this);
}

void WaveOverlappingSquares::local_createWave()
{
    const float entryY = SQUARES.entryHeight * playRect().halfHeight();
    fillGrid(CHICK_GRID, &spawnChickRider, entryY);
    fillGrid(GROMLET_GRID, &spawnGromletRider, entryY);
}
