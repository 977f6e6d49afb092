/*
 * Sends forty enemies through one GroupDelay, each on a path that laps the field and ends at its
 * slot, and then ties them to a shared moving anchor. The lap is laid out in world coordinates;
 * the anchor comes in only with the last step, whose blend takes up the distance between the fixed
 * slot and the moving one. Anchor and delay group are spawned before the loops that refer to them.
 */
#include "game/waves/WaveClassicCircular.h"

#include "engine/base/TextId.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyAnchor.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/records/GameUtil.h"
#include "game/waves/SlotGrid.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(WaveClassicCircular, 0xB3473D2A, Wave);
OXA_REGISTER_NAMED_RPC(WaveClassicCircular, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveClassicCircular, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    float zoneY;
    float zoneRadius;
    float loopRate;
    float loopX;
    float loopY;
    float loopTangent;
    double releaseInterval;
    int rows;
    float rowStep;
    float bottomRow;
    float approachRate;
    double approachSeconds;
    Fade slotBlend;
} ROUNDABOUT = {
    .zoneY = -0.25f,
    .zoneRadius = 100,
    .loopRate = 0.125f,
    .loopX = 100,
    .loopY = 50,
    .loopTangent = 20,
    .releaseInterval = 0.1,
    .rows = 5,
    .rowStep = 60,
    .bottomRow = -80,
    .approachRate = 0.2f,
    .approachSeconds = 3.0,
    .slotBlend = {CURVE_SINE_IN_OUT, 0.5f},
};

// Gromlets fill the block inside a frame of chicks.
bool inFrame(int column, int row)
{
    // With eight columns and five rows this leaves 6 * 3 = 18 gromlets inside 22 chicks.
    return row == 0 || row == ROUNDABOUT.rows - 1 || column == 0 || column == slotgrid::COLUMNS - 1;
}

// The lap round the field, ending on the slot taken as world coordinates:
// every member of a row shares the points round the edges.
std::vector<PathPoint> approach(float t, float slotX, float slotY)
{
    const PlayRect field = playRect();
    const float w = field.width();
    const float h = field.height();
    // The points go from above the top edge to the right side, the bottom, the left side and the
    // slot. A larger t moves the start to the right and the next three points outwards, so the
    // rows run on separate tracks.
    const float x1 = -0.45f * w + 0.9f * w * t;
    const float y1 = 0.575f * h;
    const float x2 = 0.4f * w + 0.05f * w * t;
    const float y2 = 0;
    // Heading from the first point to the second, so that an enemy enters already aimed at the
    // right side.
    const float a = std::atan2(y2 - y1, x2 - x1);
    return {{x1, y1, 100 * std::cos(a), 100 * std::sin(a)},
            {x2, y2, 0, -100},
            {0, -0.45f * h - 0.05f * h * t, -300, 0},
            {-0.4f * w - 0.05f * w * t, 0, 0, 200},
            {slotX, slotY, 0, 50}};
}

}  // namespace

WaveClassicCircular::WaveClassicCircular()
{
    titleTextId = int32_t(TextId::WAVECLASSICCIRCULAR);
}

// The zone lies halfway between the centre and the bottom edge.
void WaveClassicCircular::local_preCreateWave()
{
    Wave::local_preCreateWave();
    rpc_local_showZoneBanner(0.0f, ROUNDABOUT.zoneY * slotgrid::screenHeight() * zoom, 0.0f, ROUNDABOUT.zoneRadius,
                             true);
}

void WaveClassicCircular::local_createWave()
{
    auto* anchor = spawn<EnemyAnchor>(inEnemyList());
    move(anchor)
        .angleMode(Navigator::ANGLE_BANK_SIXTEENTH)
        .repeat(1)
        .bezier({.rate = ROUNDABOUT.loopRate, .bClosed = true},
                {{ROUNDABOUT.loopX, ROUNDABOUT.loopY, 0, -ROUNDABOUT.loopTangent},
                 {-ROUNDABOUT.loopX, ROUNDABOUT.loopY, 0, ROUNDABOUT.loopTangent}});
    auto* release = spawn<GroupDelay>(inEnemyList(), 0.0, ROUNDABOUT.releaseInterval, ROUNDABOUT.releaseInterval);
    for (int g = 0; g < slotgrid::COLUMNS; ++g) {
        for (int b = 0; b < ROUNDABOUT.rows; ++b) {
            // Rows 0 to 4 give t = 0, 1/3, 2/3, 1 and 4/3; the last of these starts at x = 0.75 *
            // w.
            const float t = float(b) / 3;
            Enemy* enemy = nullptr;
            if (inFrame(g, b)) {
                enemy = spawn<Chick>(inGroup(release));
            } else {
                auto* gromlet = spawn<Gromlet>(inGroup(release));
                gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, 6 * g + b);
                gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
                enemy = gromlet;
            }
            const float x = slotgrid::fromRight(g);
            const float y = ROUNDABOUT.rowStep * float(b) + ROUNDABOUT.bottomRow;
            // At 0.2 of the path a second the whole approach takes 5 s: this step has 3 s, and the
            // 0.5 fade spans the other 2 s. The heading PI / 2 matches the upward tangent (0, 50)
            // at the path's end.
            move(enemy)
                .bezier({.rate = ROUNDABOUT.approachRate}, approach(t, x, y),
                        {.lifetime = ROUNDABOUT.approachSeconds})
                .point(x, y, PI_F / 2, {.attach = anchor, .fade = ROUNDABOUT.slotBlend});
        }
    }
}
