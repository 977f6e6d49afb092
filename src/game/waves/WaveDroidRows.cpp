/*
 * Hangs looping rows of droids from one swaying anchor. Each row has a single path shared by its
 * droids, which differ only in where on the loop they begin. The paths are relative to the anchor,
 * so its entry glide and sway carry the whole block while the droids keep streaming along their
 * rows.
 */
#include "game/waves/WaveDroidRows.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/enemies/Droid.h"
#include "game/waves/VendingStack.h"

OXA_REGISTER_CLASS_ID(WaveDroidRows, 0x1976AE30, Wave);
OXA_REGISTER_NAMED_RPC(WaveDroidRows, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveDroidRows, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    float swayHalfWidth;
    int32_t releaseCount;
    float entryHeight;
    float glideRate;
    // Rows above the anchor, from the top one down.
    float topRow;
    float rowsSpan;
    // Half widths from the centre where a row's ends lie.
    float endX;
    float rowSpeed;
    float tangent;
} HIGHWAY = {
    .swayHalfWidth = 100,
    .releaseCount = 2,
    .entryHeight = 0.5f * 1.15f,
    .glideRate = 0.125f,
    .topRow = 220,
    .rowsSpan = 200,
    .endX = 0.75f,
    .rowSpeed = 0.1f,
    .tangent = 100,
};

Droid* spawnDroid(bool bArmed)
{
    // Both kinds go straight into the enemy list, with no release group to stagger them.
    if (bArmed)
        return spawn<DroidB>(inEnemyList());
    return spawn<DroidA>(inEnemyList());
}

}  // namespace

WaveDroidRows::WaveDroidRows()
{
    titleTextId = int32_t(TextId::WAVEDROIDROWS);
}

void WaveDroidRows::local_preCreateWave()
{
    Wave::local_preCreateWave();
    GameController::current()->showSpeech(int32_t(TextId::BUBBLEGALAXY5), u"", 0.0);
}

void WaveDroidRows::local_createWave()
{
    // Made before the rows, as every droid attaches to it. It starts at 0.575 of the field height,
    // above the top edge at 0.5.
    EnemyAnchor* anchor =
        vending::spawnSwayingAnchor({.halfWidth = HIGHWAY.swayHalfWidth,
                                     .angleMode = Navigator::ANGLE_BANK_SIXTEENTH,
                                     .releaseCount = HIGHWAY.releaseCount,
                                     .bEntry = true,
                                     .entry = {0, HIGHWAY.entryHeight * playRect().height(), 0},
                                     .fade = {CURVE_QUADRATIC_OUT, HIGHWAY.glideRate}});
    for (int32_t i = 0; i < ROWS; ++i) {
        // Even rows run left to right.
        const float delta = i % 2 == 0 ? 1.0f : -1.0f;
        // Divided by the gaps between rows, so both ends are used: 220, 153.3, 86.7 and 20 above
        // the anchor.
        const float y = HIGHWAY.topRow - HIGHWAY.rowsSpan / float(ROWS - 1) * float(i);
        // Three quarters of the full width to each side, well past the edge at half the width,
        // which puts the turn of the loop off screen.
        const float end = HIGHWAY.endX * playRect().width();
        const float t = HIGHWAY.tangent * delta;
        SharedPath* row =
            sharedPath({.style = BezierPath::STYLE_CHORDS, .speed = HIGHWAY.rowSpeed, .end = PathEnd::LOOPING},
                       {{-end * delta, y, t, 0}, {end * delta, y, t, 0}});
        for (int32_t j = 0; j < PER_ROW; ++j) {
            // Arms droids 0, 2, 4 and 6 of the top row.
            Droid* droid = spawnDroid(i == 0 && j % 2 == 0);
            // Starts are eighths of the loop, 0 to 0.875. Dividing by PER_ROW - 1 instead would
            // put the last droid at 1, which on a loop is where the first one starts.
            move(droid)
                .angleMode(Navigator::ANGLE_NONE)
                .follow(row, float(j) / float(PER_ROW), {.attach = anchor});
        }
    }
}
