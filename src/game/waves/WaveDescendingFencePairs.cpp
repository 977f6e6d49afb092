/*
 * Draws the start places of a row, then sends each gromlet along a curve ending below the start of
 * the next, the last one going to the first. Every gromlet draws its own speed, so the fences
 * stretch and turn on the way down. Fences are added only when all posts of the row exist.
 * Gromlets and fences both go into the row's group, and the rows are released at random intervals.
 */
#include "game/waves/WaveDescendingFencePairs.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/GromletMetal.h"
#include "game/waves/FenceBetween.h"

#include <cmath>
#include <vector>

OXA_REGISTER_CLASS_ID(WaveDescendingFencePairs, 0x6A14A7C7, Wave);
OXA_REGISTER_NAMED_RPC(WaveDescendingFencePairs, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveDescendingFencePairs, local_createWave);

using namespace formation;

namespace {

constexpr double FIRST_DELAY = 0.0;
constexpr double SHORTEST_DELAY = 1.0;
constexpr double LONGEST_DELAY = 2.0;
// Start places across the field, in half widths, and the least gap between
// neighbours.
constexpr float SPREAD = 1.8f;
constexpr float LEAST_GAP = 0.4f;
// Units per second.
constexpr float SLOWEST = 50;
constexpr float SPEED_RANGE = 150;
// Beyond the top and bottom edges, in half heights.
constexpr float BEYOND_EDGE = 1.2f;
constexpr int32_t SKIN_FRAME = 24;
constexpr double WAIT_BELOW = 3.0;

// A row's start places, neighbours at least the gap apart.
std::vector<float> drawRow(int32_t count)
{
    // Places lie in [-0.9, 0.9) half widths. Only consecutive ones are compared, so in a row of
    // three the first and last may stand close together.
    NetRandom& random = THEROLE->netRandom;
    std::vector<float> x;
    x.push_back(random.getF(SPREAD) - SPREAD / 2);
    for (int32_t k = 1; k < count; ++k) {
        // A redraw is needed in fewer than half the cases, since the last place rules out at most
        // 0.8 of the 1.8 spread. A larger LEAST_GAP makes the loop run longer, and one above
        // SPREAD would never let it end.
        float next = 0;
        do
            next = random.getF(SPREAD) - SPREAD / 2;
        while (std::fabs(next - x.back()) < LEAST_GAP);
        x.push_back(next);
    }
    return x;
}

Gromlet* spawnGromlet(int32_t variant, EnemyGroup* row)
{
    // Skin and look mode are set before the gromlet is placed in the row, for both kinds.
    Gromlet* gromlet = nullptr;
    if (variant == 1) {
        gromlet = construct<GromletMetal>();
        gromlet->rpc_local_setSkinStyle(int32_t(Gromlet::STYLE_METAL), SKIN_FRAME);
    } else {
        gromlet = construct<Gromlet>();
        gromlet->rpc_local_setSkinStyle(int32_t(Gromlet::STYLE_STRIPES), SKIN_FRAME);
    }
    gromlet->rpc_local_setLookMode(int32_t(Gromlet::LOOK_AT_PLAYER));
    place(*gromlet, inGroup(row));
    return gromlet;
}

}  // namespace

WaveDescendingFencePairs::WaveDescendingFencePairs()
{
    titleTextId = int32_t(TextId::WAVEDESCENDINGFENCEPAIRS);
    bCleanSweepEligible = true;
}

void WaveDescendingFencePairs::announceZoomedInVariant1(Wave& wave)
{
    // The qualified call bypasses virtual dispatch. A plain call would reach the override below,
    // which calls this function again without end.
    wave.Wave::local_preCreateWave();
    if (wave.variant == 1)
        wave.zoom = ZOOMED_OUT;
}

void WaveDescendingFencePairs::local_preCreateWave()
{
    announceZoomedInVariant1(*this);
}

void WaveDescendingFencePairs::local_createWave()
{
    const PlayRect field = playRect();
    const float hw = field.halfWidth();
    const float hh = field.halfHeight();
    const int32_t perRow = variant == 1 ? 3 : 2;
    auto* rows = spawn<GroupDelay>(inEnemyList(), FIRST_DELAY, SHORTEST_DELAY, LONGEST_DELAY);
    for (int32_t r = 0; r < ROWS; ++r) {
        auto* row = spawn<EnemyGroup>(inGroup(rows));
        const std::vector<float> x = drawRow(perRow);
        std::vector<Gromlet*> posts;
        for (int32_t j = 0; j < perRow; ++j) {
            // From 50 up to 200 units per second, drawn anew for each gromlet, so the posts of one
            // fence seldom descend level.
            const float speed = THEROLE->netRandom.getF(SPEED_RANGE) + SLOWEST;
            Gromlet* gromlet = spawnGromlet(variant, row);
            // Straight down out of the top edge and into the bottom one, at
            // the next gromlet's start; it waits out of sight and goes.
            const float to = x[size_t((j + 1) % perRow)];
            // With two posts the places are swapped: starts at -0.5 and 0.3 end at 0.3 and -0.5,
            // so the paths cross. With three they rotate: 0 to 1, 1 to 2, 2 to 0. Here the rate is
            // a speed, not a share of the path, so a longer curve takes longer.
            move(gromlet)
                .bezier({.rate = speed, .bRate = false},
                        {{x[size_t(j)] * hw, BEYOND_EDGE * hh, 0, -hh}, {to * hw, -BEYOND_EDGE * hh, 0, -hh}})
                .wait(WAIT_BELOW)
                .kill();
            posts.push_back(gromlet);
        }
        // Links each post to the one before it; the chain stays open, so two posts get one fence
        // and three get two.
        for (size_t k = 1; k < posts.size(); ++k)
            place(*fencing::between(*posts[k - 1], *posts[k], fencing::ALWAYS_ON), inGroup(row));
    }
}
