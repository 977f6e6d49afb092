/*
 * Releases twelve carriers one after another from above the middle of the field, alternately to
 * the left and to the right, and lets each settle in its own column. Every carrier holds eight
 * chicks at fixed places in its frame, 96 in all, so the carrier's curve does the travelling and
 * the chicks merely hover about their places.
 */
#include "game/waves/WaveClassic2Squares.h"

#include "engine/base/Lerp.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/Chick.h"
#include "game/enemies/FormationScript.h"

OXA_REGISTER_CLASS_ID(WaveClassic2Squares, 0x644C948B, Wave);
OXA_REGISTER_NAMED_RPC(WaveClassic2Squares, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    double releaseInterval;
    int columns;
    // Columns are placed in mirrored pairs from the outside in.
    int pairs;
    float outerColumn;
    float startHeight;
    float startTangent;
    float endTangent;
    float placeHeight;
    float flightRate;
    int chicks;
    float zigZag;
    float columnHeight;
    float hoverRadius;
    float hoverRate;
} SQUARES = {
    .releaseInterval = 0.1,
    .columns = 12,
    .pairs = 6,
    .outerColumn = -0.4f,
    .startHeight = 1.15f,
    .startTangent = -0.5f,
    .endTangent = -0.5f,
    .placeHeight = 0.25f,
    .flightRate = 0.35f,
    .chicks = 8,
    .zigZag = 20,
    .columnHeight = 0.25f,
    .hoverRadius = 10,
    .hoverRate = 0.25f,
};

}  // namespace

// Each column is a carrier that turns with its flight, so the chicks' places
// in it turn too; even columns end in the left half, odd ones in the right.
WaveClassic2Squares::WaveClassic2Squares() = default;

void WaveClassic2Squares::local_createWave()
{
    // The interval separates whole columns, not chicks: the twelfth column follows the first by
    // 1.1 seconds.
    auto* release = spawn<GroupDelay>(inEnemyList(), 0.0, SQUARES.releaseInterval, SQUARES.releaseInterval);
    for (int q = 0; q < SQUARES.columns; ++q) {
        const float s = q % 2 == 0 ? 1.0f : -1.0f;
        // Two neighbouring values of q share one a, which gives a column and its mirror image: q =
        // 4 and q = 5 both take the third place from the outside.
        const int a = q / 2;
        auto* column = spawn<EnemyGroup>(inGroup(release));
        const PlayRect field = playRect();
        const float w = field.width();
        const float h = field.height();
        // The range is divided for all twelve columns, but a stops at 5, so x stays negative and s
        // alone picks the half. With a width of 1100 the places are 80 apart, from -440 to -40,
        // and mirrored from 440 to 40.
        const float x = remap(SQUARES.outerColumn * w, -SQUARES.outerColumn * w, 0, float(2 * SQUARES.pairs - 1),
                              float(a));
        // With a height of 800 the flight starts at 460, just above the top edge at 400, and ends
        // at 100. It leaves straight down and arrives level, moving outwards on either side
        // because the end tangent carries s. At a rate of 0.35 it takes about 2.9 seconds.
        move(column).bezier({.rate = SQUARES.flightRate, .easing = CURVE_SINE_IN_OUT},
                            {{0, h * 0.5f * SQUARES.startHeight, 0, h * 0.5f * SQUARES.startTangent},
                             {s * x, h * 0.5f * SQUARES.placeHeight, w * 0.5f * SQUARES.endTangent * s, 0}});
        for (int c = 0; c < SQUARES.chicks; ++c) {
            auto* chick = spawn<Chick>(inGroup(column));
            // The chicks are spread evenly about the carrier's centre: with a height of 700 they
            // stand from -175 to 175 in steps of 50.
            const float y = remap(-SQUARES.columnHeight * playRect().height(),
                                  SQUARES.columnHeight * playRect().height(), 0, float(SQUARES.chicks - 1), float(c));
            // Every second chick is shifted 20 sideways, which makes the column a zigzag. The
            // hover is attached to the column as well, so it goes on in the carrier's frame while
            // that is still flying.
            move(chick)
                .angleMode(Navigator::ANGLE_BANK_HALF)
                .jumpTo(c % 2 == 0 ? 0 : SQUARES.zigZag, y, 0)
                .lissajous(SQUARES.hoverRadius, SQUARES.hoverRate, 0, 0, {.attach = column});
        }
    }
}
