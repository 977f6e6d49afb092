#include "game/waves/WaveClassic2x2A.h"

#include "engine/base/TextId.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/waves/SquareDance.h"

OXA_REGISTER_CLASS_ID(WaveClassic2x2A, 0x47545672, Wave);
OXA_REGISTER_NAMED_RPC(WaveClassic2x2A, local_createWave);

using namespace formation;

namespace {

// The grid keeps its size in world units whatever the zoom; only the
// entry from the sides follows the field's edges.
constexpr squaredance::Floor FLOOR = {
    .columns = 8,
    .rows = 4,
    .left = -250,
    .width = 500,
    .top = 220,
    .height = 200,
    .bFieldScaled = false,
    .dancersPerSquare = 1,
    .clockwiseRadius = 25,
    .counterRadius = 25,
    .entry = squaredance::Entry::FROM_SIDES,
    .entryRate = 0.5f,
    .entryLifetime = 1.5,
};

// Frames 8 to 15 along the columns on one colour, 16 to 23 on the other.
constexpr struct {
    int32_t firstFrame;
    int32_t colourStep;
} SKIN = {8, 8};

Enemy* makeGromlet(int column, int row, int)
{
    const int32_t colour = squaredance::side(column, row) < 0 ? 0 : 1;
    auto* gromlet = spawn<Gromlet>(inEnemyList());
    gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, column + SKIN.firstFrame + SKIN.colourStep * colour);
    gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
    move(gromlet).angleMode(Navigator::ANGLE_BANK_HALF);
    return gromlet;
}

}  // namespace

WaveClassic2x2A::WaveClassic2x2A()
{
    titleTextId = int32_t(TextId::WAVECLASSIC2X2A);
}

void WaveClassic2x2A::local_createWave()
{
    squaredance::fill(FLOOR, &makeGromlet);
}
