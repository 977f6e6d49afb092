/*
 * Runs three columns side by side, each built on a wandering carrier. spawnCarriers() makes a
 * wanderer and a ring centre that goes with it without turning; local_createWave() attaches
 * gromlets to the first and chicks, circling on one shared path, to the second. Groups that allow
 * one member at a time pace both, so the next ring of chicks, or the next gromlet, comes when the
 * one before is gone. The carriers have to exist first, as the riders' targets point at them.
 */
#include "game/waves/WaveGromletsNChicks.h"

#include "engine/base/TextId.h"
#include "game/records/GameUtil.h"
#include "game/core/GroupDelay.h"
#include "game/core/GroupFirstN.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyAnchor.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/FormationScript.h"

#include <array>

OXA_REGISTER_CLASS_ID(WaveGromletsNChicks, 0x9C99B7C3, Wave);
OXA_REGISTER_NAMED_RPC(WaveGromletsNChicks, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    float ringSpeed;
    float wanderSpeed;
    // A share of field.right and half the distance between neighbouring carriers, so the boxes
    // meet without overlapping: -0.75 to -0.25, -0.25 to 0.25 and 0.25 to 0.75.
    float boxHalfWidth;
    float boxTop;
    float wanderTangent;
    int chickGroups;
    int chicksPerGroup;
    double firstChickDelay;
    double chickInterval;
    float chickSpacing;
    Fade chickBlend;
    double chickStep;
    int gromlets;
    int32_t firstSkinFrame;
    int32_t skinFrameStep;
    Fade gromletBlend;
    float entryHeight;
} COLUMN = {
    .ringSpeed = 0.5f,
    .wanderSpeed = 100,
    .boxHalfWidth = 0.25f,
    .boxTop = 0.8f,
    .wanderTangent = 200,
    .chickGroups = 4,
    .chicksPerGroup = 4,
    .firstChickDelay = 1.0,
    .chickInterval = 0.25,
    .chickSpacing = 0.1f,
    .chickBlend = {CURVE_LINEAR, 0.5f},
    .chickStep = 6.0,
    .gromlets = 4,
    .firstSkinFrame = 12,
    .skinFrameStep = 4,
    .gromletBlend = {CURVE_SINE_IN_OUT, 0.5f},
    .entryHeight = 1.15f,
};

// A circle of radius 60, one lap every two seconds.
const std::vector<PathPoint> RING = {{60, 0, 0, 30}, {0, 60, -30, 0}, {-60, 0, 0, -30}, {0, -60, 30, 0}};

}  // namespace

WaveGromletsNChicks::WaveGromletsNChicks()
{
    titleTextId = int32_t(TextId::WAVEGROMLETSNCHICKS);
}

WaveGromletsNChicks::Carriers WaveGromletsNChicks::spawnCarriers(float boxBottom)
{
    const PlayRect field = playRect();
    Carriers carriers{};
    for (int c = 0; c < COLUMNS; ++c) {
        // For c = 0, 1 and 2 this is -0.5, 0 and 0.5 of field.right, the middle of each box.
        const float x = -0.5f * field.right + 0.5f * field.right * float(c);
        EnemyAnchor* wanderer = spawn<EnemyAnchor>(inEnemyList());
        move(wanderer)
            .repeat(2)
            .jumpTo(x, 0, 0)
            .wander({.speed = COLUMN.wanderSpeed,
                     .left = x / field.right - COLUMN.boxHalfWidth,
                     .top = COLUMN.boxTop,
                     .right = x / field.right + COLUMN.boxHalfWidth,
                     .bottom = boxBottom,
                     .tangentLength = COLUMN.wanderTangent});
        EnemyAnchor* ringCentre = spawn<EnemyAnchor>(inEnemyList());
        // The zero offset is taken from the wanderer and keeps the centre on it. As the centre has
        // no turn of its own, the chicks' ring does not swing round when the carrier changes
        // heading.
        move(ringCentre).angleMode(Navigator::ANGLE_NONE).jumpTo(0, 0, 0, wanderer);
        carriers.wanderers[size_t(c)] = wanderer;
        carriers.ringCentres[size_t(c)] = ringCentre;
    }
    return carriers;
}

void WaveGromletsNChicks::local_createWave()
{
    const PlayRect field = playRect();
    // One path serves the three columns; the attach target given to follow() decides which centre
    // it runs round.
    SharedPath* ring = sharedPath({.speed = COLUMN.ringSpeed, .end = PathEnd::CLOSED}, RING);
    const Carriers carriers = spawnCarriers(0);
    const auto& wanderers = carriers.wanderers;
    const auto& ringCentres = carriers.ringCentres;
    for (int c = 0; c < COLUMNS; ++c) {
        const float entryX = -field.right + field.right * float(c);
        const float entryY = COLUMN.entryHeight * field.top;
        // Chicks and gromlets have separate pacing groups in each column, so the loss of a gromlet
        // does not bring on the next chicks.
        auto* chickPacing = spawn<GroupFirstN>(inEnemyList(), 1);
        for (int g = 0; g < COLUMN.chickGroups; ++g) {
            // When its turn comes, a group lets its four chicks out after 1, 1.25, 1.5 and 1.75 s.
            auto* chicks = spawn<GroupDelay>(inGroup(chickPacing), COLUMN.firstChickDelay, COLUMN.chickInterval,
                                             COLUMN.chickInterval);
            for (int k = 0; k < COLUMN.chicksPerGroup; ++k) {
                // Negative shares place later chicks behind the first, at 0, -0.1, -0.2 and -0.3
                // of a lap.
                move(spawn<Chick>(inGroup(chicks)))
                    .jumpTo(entryX, entryY, 0)
                    .follow(ring, -COLUMN.chickSpacing * float(k),
                            {.attach = ringCentres[size_t(c)], .fade = COLUMN.chickBlend, .lifetime = COLUMN.chickStep});
            }
        }
        auto* gromletPacing = spawn<GroupFirstN>(inEnemyList(), 1);
        for (int k = 0; k < COLUMN.gromlets; ++k) {
            auto* gromlet = spawn<Gromlet>(inGroup(gromletPacing));
            gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, COLUMN.firstSkinFrame + COLUMN.skinFrameStep * k);
            gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
            move(gromlet)
                .angleMode(Navigator::ANGLE_BANK_HALF)
                .jumpTo(entryX, entryY, PI_F / 2)
                .point(0, 0, PI_F / 2, {.attach = wanderers[size_t(c)], .fade = COLUMN.gromletBlend});
        }
    }
}
