/*
 * Gives each of eight columns two squads in turn, four chicks and then four gromlets, 64 enemies
 * in all. Nested groups do the timing: a GroupFirstN per column admits one squad, and the squad's
 * own GroupDelay releases its members one by one. Both squads get the same paths and slots, so the
 * gromlets take the places the chicks have left. The slots of all columns drift on one shared
 * anchor.
 */
#include "game/waves/WaveClassicSwoop.h"

#include "engine/base/Lerp.h"
#include "engine/base/TextId.h"
#include "game/core/GroupDelay.h"
#include "game/core/GroupFirstN.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyAnchor.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/records/GameUtil.h"
#include "game/waves/SlotGrid.h"

OXA_REGISTER_CLASS_ID(WaveClassicSwoop, 0x3434CACD, Wave);
OXA_REGISTER_NAMED_RPC(WaveClassicSwoop, local_createWave);

using namespace formation;

namespace {

enum Squad { CHICKS, GROMLETS, SQUADS };

constexpr struct {
    float loopRate;
    float loopX;
    float loopTangent;
    double memberInterval;
    int rows;
    float topRow;
    float rowSpan;
    int32_t firstSkinFrame;
    int32_t skinFrameStep;
    float swoopRate;
    double swoopSeconds;
    Fade slotBlend;
} SWOOP = {
    .loopRate = 0.125f,
    .loopX = 100,
    .loopTangent = 20,
    .memberInterval = 0.5,
    .rows = 4,
    .topRow = 200,
    .rowSpan = 230,
    .firstSkinFrame = 28,
    .skinFrameStep = 2,
    .swoopRate = 0.2f,
    .swoopSeconds = 3.0,
    .slotBlend = {CURVE_SINE_IN_OUT, 0.5f},
};

Enemy* squadMember(Squad squad, GroupDelay* release, int row)
{
    if (squad == CHICKS)
        return spawn<Chick>(inGroup(release));
    // Any squad but CHICKS ends up here; its frames are 28, 30, 32 and 34 for rows 0 to 3.
    auto* gromlet = spawn<Gromlet>(inGroup(release));
    gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, SWOOP.firstSkinFrame + SWOOP.skinFrameStep * row);
    gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
    return gromlet;
}

// From above the middle quarter of the top edge down below the centre and
// up into the slot; the outer columns swing further out.
std::vector<PathPoint> swoop(float u, float slotX, float slotY)
{
    const PlayRect field = playRect();
    const float w = field.width();
    const float h = field.height();
    // At u = 0 the low point is at x = -0.25 * w with a tangent of -200; u = 1 mirrors it.
    return {{-0.125f * w + 0.25f * w * u, 0.575f * h, 0, -100},
            {-0.25f * w + 0.5f * w * u, -0.25f * h, 400 * u - 200, 0},
            {slotX, slotY, 0, 50}};
}

}  // namespace

WaveClassicSwoop::WaveClassicSwoop()
{
    titleTextId = int32_t(TextId::WAVECLASSICSWOOP);
}

// Each column lets in one squad at a time: the gromlets wait until the
// chicks' squad has emptied and gone.
void WaveClassicSwoop::local_createWave()
{
    auto* anchor = spawn<EnemyAnchor>(inEnemyList());
    move(anchor)
        .angleMode(Navigator::ANGLE_BANK_SIXTEENTH)
        .repeat(1)
        .bezier({.rate = SWOOP.loopRate, .bClosed = true},
                {{SWOOP.loopX, 0, 0, -SWOOP.loopTangent}, {-SWOOP.loopX, 0, 0, SWOOP.loopTangent}});
    for (int c = 0; c < slotgrid::COLUMNS; ++c) {
        const float u = float(c) / float(slotgrid::COLUMNS - 1);
        auto* column = spawn<GroupFirstN>(inEnemyList(), int32_t(1));
        for (int s = CHICKS; s < SQUADS; ++s) {
            // The column's limit of 1 counts its direct members, so the four enemies need this
            // group round them to be admitted together.
            auto* squad = spawn<EnemyGroup>(inGroup(column));
            auto* release = spawn<GroupDelay>(inGroup(squad), 0.0, SWOOP.memberInterval, SWOOP.memberInterval);
            for (int r = 0; r < SWOOP.rows; ++r) {
                const float x = slotgrid::WIDTH * u + slotgrid::LEFT;
                // Dividing by the row count, not by one less, makes steps of 57.5: 200, 142.5, 85
                // and 27.5.
                const float y = SWOOP.topRow - SWOOP.rowSpan * inverseLerp(0, float(SWOOP.rows), float(r));
                // The path needs 5 s at rate 0.2: 3 s in this step, and 2 s that the 0.5 fade
                // spans.
                move(squadMember(Squad(s), release, r))
                    .bezier({.rate = SWOOP.swoopRate}, swoop(u, x, y), {.lifetime = SWOOP.swoopSeconds})
                    .point(x, y, PI_F / 2, {.attach = anchor, .fade = SWOOP.slotBlend});
            }
        }
    }
}
