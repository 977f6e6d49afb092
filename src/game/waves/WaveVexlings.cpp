#include "game/waves/WaveVexlings.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Vexling.h"
#include "game/waves/MarchingBlock.h"

OXA_REGISTER_CLASS_ID(WaveVexlings, 0xD96D3743, Wave);
OXA_REGISTER_NAMED_RPC(WaveVexlings, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    // Fraction of the play height where the first sweep runs.
    float top;
    int sweeps;
    // Path parameter per second: the whole march in 125 s.
    float speed;
    // Fraction of the play height where the block waits above the field.
    float entry;
    // Fraction of the play height below the bottom edge, where dives end
    // and the block drops out.
    float below;
    double dropSeconds;
    int columns;
    int rows;
    float columnSpacing;
    float firstColumn;
    float rowSpacing;
} MARCH = {
    .top = 0.4f,
    .sweeps = 8,
    .speed = 0.008f,
    .entry = 1.0f,
    .below = 0.575f,
    .dropSeconds = 1.0,
    .columns = 6,
    .rows = 4,
    .columnSpacing = 100,
    .firstColumn = -250,
    .rowSpacing = -60,
};

// A diver waits its turn, then falls from its place to below the field,
// reappears above it at once and flies back into its place; the queue
// repeats for as long as it lives.
constexpr struct {
    double firstWait;
    double waitPerColumn;
    double waitPerRow;
    double reappearSeconds;
} DIVE = {
    .firstWait = 3,
    .waitPerColumn = 1,
    .waitPerRow = 6,
    .reappearSeconds = 0.1,
};

// Seconds a dive or a return takes, by variant; variant 0 never dives.
double diveSeconds(int32_t variant)
{
    return variant == 1 ? 4.0 : 2.0;
}

void dive(Vexling& vexling, EnemyGroup& block, int column, int row, float x, float y, double seconds)
{
    const float h = playRect().height();
    const Fade glide = {CURVE_LINEAR, float(1.0 / seconds)};
    move(&vexling)
        .repeat(2)
        .wait(DIVE.firstWait + DIVE.waitPerColumn * column + DIVE.waitPerRow * row, {.attach = &block})
        .point(x, -MARCH.below * h, 0, {.fade = glide, .lifetime = seconds})
        .point(x, MARCH.below * h, 0, {.lifetime = DIVE.reappearSeconds})
        .point(x, y, 0, {.attach = &block, .fade = glide, .lifetime = seconds});
}

}  // namespace

WaveVexlings::WaveVexlings()
{
    bCleanSweepEligible = true;
    titleTextId = int32_t(TextId::WAVEVEXLINGS);
}

void WaveVexlings::local_createWave()
{
    const float h = playRect().height();
    SharedPath* march = marching::zigzag(MARCH.top * h, MARCH.sweeps, MARCH.speed, PathEnd::OPEN);
    EnemyGroup* block = marching::block(march, MARCH.entry * h, 1.0 / MARCH.speed);
    move(block).point(-marching::REACH, -MARCH.below * h, 0,
                      {.fade = {CURVE_LINEAR, 1.0f}, .lifetime = MARCH.dropSeconds})
        .kill();
    for (int c = 0; c < MARCH.columns; ++c) {
        for (int r = 0; r < MARCH.rows; ++r) {
            const float x = MARCH.firstColumn + MARCH.columnSpacing * float(c);
            const float y = MARCH.rowSpacing * float(r);
            auto* vexling = spawn<Vexling>(inGroup(block), variant == 0 ? 0 : MARCH.rows - r);
            marching::standAt(*vexling, *block, x, y);
            if (variant > 0)
                dive(*vexling, *block, c, r, x, y, diveSeconds(variant));
        }
    }
}
