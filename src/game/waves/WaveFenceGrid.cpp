/*
 * Builds a descending grid of gromlets and beams in one pass and leaves the timing to groups. Each
 * row is an EnemyGroup inside one GroupDelay, so a row's gromlets and fences are released
 * together, ROW_INTERVAL seconds after the row before. Two arrays carry the gromlets of the
 * current and the preceding row, which is how the fences between rows find both their ends.
 * Positions and gaps are drawn from the network generator, so the order of draws matters.
 */
#include "game/waves/WaveFenceGrid.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/GromletMetal.h"
#include "game/records/GameUtil.h"
#include "game/waves/FenceBetween.h"
#include "game/waves/WaveDescendingFencePairs.h"

#include <algorithm>
#include <array>

OXA_REGISTER_CLASS_ID(WaveFenceGrid, 0xA82AAB7A, Wave);
OXA_REGISTER_NAMED_RPC(WaveFenceGrid, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveFenceGrid, local_createWave);

using namespace formation;

namespace {

constexpr double ROW_INTERVAL = 2.0;
constexpr int32_t WIDEST = 5;
// The row is centred on the field and spans this many half widths.
constexpr float ROW_SPAN = 1.8f;
// Rows narrow from this many less the row's index.
constexpr int32_t NARROWING = 11;
// Above the top edge and below the bottom one, in half heights, give or
// take a sixth of a half height.
constexpr float BEYOND_EDGE = 1.6f;
constexpr float JITTER = 1.0f / 6;
constexpr float SPEED = 100;
constexpr int32_t SKIN_FRAME = 24;
// Only the three leftmost gromlets of a row are joined across.
constexpr int32_t JOINED_ACROSS = 3;
constexpr float UPWARD_CHANCE = 0.9f;
constexpr float WIDE_POST_RADIUS = 50;

Gromlet* spawnGromlet(int32_t variant, EnemyGroup* row, int32_t r)
{
    Gromlet* gromlet = nullptr;
    if (variant == 1) {
        gromlet = construct<GromletMetal>();
        gromlet->rpc_local_setSkinStyle(int32_t(Gromlet::STYLE_METAL), r + SKIN_FRAME);
    } else {
        gromlet = construct<Gromlet>();
        gromlet->rpc_local_setSkinStyle(int32_t(Gromlet::STYLE_STRIPES), r + SKIN_FRAME);
    }
    gromlet->rpc_local_setLookMode(int32_t(Gromlet::LOOK_AT_PLAYER));
    place(*gromlet, inGroup(row));
    return gromlet;
}

}  // namespace

WaveFenceGrid::WaveFenceGrid()
{
    titleTextId = int32_t(TextId::WAVEFENCEGRID);
    bCleanSweepEligible = true;
}

void WaveFenceGrid::local_preCreateWave()
{
    WaveDescendingFencePairs::announceZoomedInVariant1(*this);
}

void WaveFenceGrid::local_createWave()
{
    const PlayRect field = playRect();
    const float hw = field.halfWidth();
    const float hh = field.halfHeight();
    NetRandom& random = THEROLE->netRandom;
    auto* rows = spawn<GroupDelay>(inEnemyList(), 0.0, ROW_INTERVAL, ROW_INTERVAL);
    // Zero filled so that the first row finds no gromlet above it and gets no upward fences.
    std::array<Gromlet*, WIDEST> current{};
    std::array<Gromlet*, WIDEST> previous{};
    const int32_t full = variant == 1 ? WIDEST : 3;
    const float cell = ROW_SPAN * hw / float(full);
    const fencing::Rhythm upward = {.postRadius = variant == 1 ? WIDE_POST_RADIUS : fencing::ALWAYS_ON.postRadius,
                                    .onTime = fencing::ALWAYS_ON.onTime,
                                    .offTime = fencing::ALWAYS_ON.offTime};
    for (int32_t r = 0; r < ROWS; ++r) {
        auto* row = spawn<EnemyGroup>(inGroup(rows));
        // Variant 1 has five to a row up to r = 6, then four, three and two; otherwise there are
        // three to a row until r = 9, which has two.
        const int32_t m = std::min(full, NARROWING - r);
        for (int32_t j = 0; j < m; ++j) {
            // Each gromlet lands somewhere within its own cell, so a row keeps its left to right
            // order. With three cells of 0.6 half widths, j = 0 falls between -0.9 and -0.3.
            const float x = cell * (float(j) - float(m) / 2) + random.getF(cell);
            const float dy = (random.getF(2.0f) - 1) * hh * JITTER;
            Gromlet* gromlet = spawnGromlet(variant, row, r);
            // The jitter shifts the start alone; the line ends at a fixed depth, where the gromlet
            // is removed.
            move(gromlet).jumpTo(x, BEYOND_EDGE * hh + dy, PI_F / 2).line(SPEED, x, -BEYOND_EDGE * hh).kill();
            current[size_t(j)] = gromlet;
        }
        for (int32_t j = 1; j < std::min(m, JOINED_ACROSS); ++j)
            place(*fencing::between(*current[size_t(j - 1)], *current[size_t(j)], fencing::ALWAYS_ON), inGroup(row));
        for (int32_t j = 0; j < m; ++j) {
            if (previous[size_t(j)] && random.getF(1.0f) < UPWARD_CHANCE)
                place(*fencing::between(*current[size_t(j)], *previous[size_t(j)], upward), inGroup(row));
        }
        // Slots from m upwards still hold gromlets of wider rows, but rows never widen, so the
        // loop above stops before them.
        previous = current;
    }
}
