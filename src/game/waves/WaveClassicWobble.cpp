/*
 * Fills a grid of slots with pairs of an anchor and a gromlet, all released through one group with
 * a fixed interval. The anchor alone flies the entry path; the gromlet is attached to it and only
 * adds the hover, so the two motions never have to be joined. The zone banner is shown earlier, in
 * the pre-create step. In variant 1 each gromlet also gets a bubble that follows it, with a pop
 * time taken from its slot.
 */
#include "game/waves/WaveClassicWobble.h"

#include "engine/base/TextId.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/BubbleShield.h"
#include "game/enemies/EnemyAnchor.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/waves/SlotGrid.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(WaveClassicWobble, 0xC38AAA90, Wave);
OXA_REGISTER_NAMED_RPC(WaveClassicWobble, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveClassicWobble, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    float zoneX;
    float zoneY;
    float zoneRadius;
    double releaseInterval;
    int rows;
    float bottomRow;
    // Divided by the number of rows, not by the gaps between them, so the top row stays below
    // bottomRow + rowSpan: the heights are 20, 86.7 and 153.3, never 220.
    float rowSpan;
    float startX;
    float flightRate;
    float startTangent;
    float riseTangent;
    float hoverRadius;
    float hoverRate;
    // Picked by whether the variant is 1: the second entry is for variant 1, the first for any
    // other.
    int32_t firstSkinFrame[2];
    float bubbleRadius;
    double firstPop;
    double popStep;
    double bubbleShown;
    double bubblePopped;
} WOBBLE = {
    .zoneX = 0.4f,
    .zoneY = -0.4f,
    .zoneRadius = 100,
    .releaseInterval = 0.1,
    .rows = 3,
    .bottomRow = 20,
    .rowSpan = 200,
    .startX = -0.55f,
    .flightRate = 0.25f,
    .startTangent = 100,
    .riseTangent = 0.5f,
    .hoverRadius = 60,
    .hoverRate = 0.1f,
    .firstSkinFrame = {24, 8},
    .bubbleRadius = 40,
    .firstPop = 5.0,
    .popStep = 0.1,
    .bubbleShown = 2.0,
    .bubblePopped = 2.0,
};

}  // namespace

WaveClassicWobble::WaveClassicWobble()
{
    titleTextId = int32_t(TextId::WAVECLASSICWOBBLE);
}

// The zone lies over the lower right of the field.
void WaveClassicWobble::local_preCreateWave()
{
    // The base step runs first; the banner is added to what it does. Position is a fraction of the
    // screen scaled by zoom, so it keeps its place in a zoomed view.
    Wave::local_preCreateWave();
    rpc_local_showZoneBanner(WOBBLE.zoneX * slotgrid::screenWidth() * zoom,
                             WOBBLE.zoneY * slotgrid::screenHeight() * zoom, 0.0f, WOBBLE.zoneRadius, true);
}

// Each gromlet rides its own anchor: the anchor flies into the slot and the
// gromlet hovers round it, so the hover needs no slot of its own.
void WaveClassicWobble::local_createWave()
{
    auto* release = spawn<GroupDelay>(inEnemyList(), 0.0, WOBBLE.releaseInterval, WOBBLE.releaseInterval);
    for (int i = 0; i < slotgrid::COLUMNS; ++i) {
        for (int j = 0; j < WOBBLE.rows; ++j) {
            const float x = slotgrid::fromRight(i);
            const float y = WOBBLE.bottomRow + WOBBLE.rowSpan * float(j) / float(WOBBLE.rows);
            const PlayRect field = playRect();
            const float x0 = WOBBLE.startX * field.width();
            const float y0 = y;
            // Start and slot share one height, so with the slot to the right of the start the
            // angle is 0 and the anchor sets off level. It would tilt toward the slot if y0 were
            // ever given another height.
            const float a = std::atan2(y - y0, x - x0);
            auto* anchor = spawn<EnemyAnchor>(inGroup(release));
            // The end tangent points straight up, half a field long, which bends the level start
            // into a rise at the slot.
            move(anchor)
                .angleMode(Navigator::ANGLE_BANK_HALF)
                .bezier({.rate = WOBBLE.flightRate, .easing = CURVE_SINE_IN_OUT},
                        {{x0, y0, WOBBLE.startTangent * std::cos(a), WOBBLE.startTangent * std::sin(a)},
                         {x, y, 0, field.height() * WOBBLE.riseTangent}});
            auto* gromlet = spawn<Gromlet>(inGroup(release));
            gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
            gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, i + j + WOBBLE.firstSkinFrame[variant == 1]);
            // The anchor must exist before this, since the hover is centred on it with no offset
            // of its own.
            move(gromlet)
                .angleMode(Navigator::ANGLE_BANK_HALF)
                .lissajous(WOBBLE.hoverRadius, WOBBLE.hoverRate, 0, 0, {.attach = anchor});
            if (variant != 1)
                continue;
            // Slots with the same i + j share a pop time, which makes the diagonals: i = 2, j = 1
            // gives 5.0 + 0.1 * 3 = 5.3 s.
            auto* bubble = spawn<BubbleShield>(inEnemyList(), static_cast<OxaBase*>(gromlet),
                                               static_cast<OxaBase*>(nullptr), WOBBLE.bubbleRadius,
                                               WOBBLE.firstPop + WOBBLE.popStep * double(i + j), WOBBLE.bubbleShown,
                                               WOBBLE.bubblePopped);
            // Zero offset from the gromlet, so the bubble stays centred on it through flight and
            // hover.
            move(bubble).jumpTo(0, 0, 0, gromlet);
        }
    }
}
