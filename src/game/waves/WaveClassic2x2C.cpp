/*
 * Puts four gromlets on each square of a field-scaled floor, 128 in all, through one call of
 * squaredance::fill with makeGromlet as its callback. The callback ignores the dancer number, so
 * the four of a square differ only in the place the dance gives them. The view is opened in the
 * pre-create step, apart from the spawning.
 */
#include "game/waves/WaveClassic2x2C.h"

#include "engine/base/TextId.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/waves/RingLoops.h"
#include "game/waves/SquareDance.h"

OXA_REGISTER_CLASS_ID(WaveClassic2x2C, 0x47545674, Wave);
OXA_REGISTER_NAMED_RPC(WaveClassic2x2C, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveClassic2x2C, local_createWave);

using namespace formation;

namespace {

constexpr squaredance::Floor FLOOR = {
    .columns = 8,
    .rows = 4,
    .left = -0.8f,
    .width = 1.6f,
    .top = 0.7f,
    .height = 1.0f,
    .bFieldScaled = true,
    .dancersPerSquare = 4,
    .clockwiseRadius = 65,
    .counterRadius = 35,
    .entry = squaredance::Entry::FROM_ABOVE,
    .entryRate = 0.5f,
    .entryLifetime = 1.5,
};

// One frame per square, down the rows and then along the columns; the four
// gromlets of a square wear the same.
constexpr int32_t FRAMES_PER_COLUMN = 8;

Enemy* makeGromlet(int column, int row, int)
{
    auto* gromlet = spawn<Gromlet>(inEnemyList());
    // Each column owns a run of eight frames and uses the first four: column 2 wears 16 to 19.
    gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, row + FRAMES_PER_COLUMN * column);
    gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
    move(gromlet).angleMode(Navigator::ANGLE_BANK_HALF);
    return gromlet;
}

}  // namespace

WaveClassic2x2C::WaveClassic2x2C()
{
    titleTextId = int32_t(TextId::WAVECLASSIC2X2C);
}

void WaveClassic2x2C::local_preCreateWave()
{
    ringloops::openWideView(*this);
}

void WaveClassic2x2C::local_createWave()
{
    squaredance::fill(FLOOR, &makeGromlet);
}
