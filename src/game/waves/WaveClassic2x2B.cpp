/*
 * Fills a floor of eight by three squares with two dancers each, through one call of
 * squaredance::fill that takes FLOOR and makeDancer as its callback. The callback builds and
 * dresses one enemy per call, a shell for dancer 0 and a gromlet otherwise, and leaves the path
 * round the square to the dance. Each dancer is already in the enemy list when it is returned.
 */
#include "game/waves/WaveClassic2x2B.h"

#include "engine/base/TextId.h"
#include "game/enemies/FormationScript.h"
#include "game/waves/HatchingShell.h"
#include "game/waves/SquareDance.h"

OXA_REGISTER_CLASS_ID(WaveClassic2x2B, 0x47545673, Wave);
OXA_REGISTER_NAMED_RPC(WaveClassic2x2B, local_createWave);

using namespace formation;

namespace {

constexpr squaredance::Floor FLOOR = {
    .columns = 8,
    .rows = 3,
    .left = -0.8f,
    .width = 1.6f,
    .top = 0.7f,
    .height = 0.7f,
    .bFieldScaled = true,
    .dancersPerSquare = 2,
    .clockwiseRadius = 25,
    .counterRadius = 25,
    .entry = squaredance::Entry::FROM_ABOVE,
    .entryRate = 1.0f,
    .entryLifetime = 0.5,
};

constexpr struct {
    float shellScale;
    int32_t coinType;
    int32_t firstFrame;
} PAIR = {0.5f, 0, 20};

// Dancer 0 is the shell, which is given the chick before it joins the
// enemy list; the chick itself never does until the shell lets it out.
Enemy* makeDancer(int column, int row, int dancer)
{
    if (dancer == 0) {
        auto* shell = construct<EggshellCoin>(PAIR.shellScale, PAIR.coinType);
        hatching::hold(*shell, *construct<Chick>());
        place(*shell, inEnemyList());
        return shell;
    }
    auto* gromlet = spawn<Gromlet>(inEnemyList());
    // Frames rise along the diagonals from 20 to 29: column 7, row 2 wears 7 + 2 + 20 = 29.
    gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, column + row + PAIR.firstFrame);
    gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
    move(gromlet).angleMode(Navigator::ANGLE_BANK_HALF);
    return gromlet;
}

}  // namespace

WaveClassic2x2B::WaveClassic2x2B()
{
    titleTextId = int32_t(TextId::WAVECLASSIC2X2B);
}

void WaveClassic2x2B::local_createWave()
{
    squaredance::fill(FLOOR, &makeDancer);
}
